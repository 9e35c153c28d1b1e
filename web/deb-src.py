#!/usr/bin/env python3
"""Prints deb-src entries (deb822) matching every enabled deb entry of this machine's
Debian sources (entries of Debian's archive: other repositories may publish no
sources), in /etc/apt/sources.list.d/*.sources and in one-line sources.list files:
the same addresses, suites, components and keys. scripts/web.sh writes them to
/etc/apt/sources.list.d/flatface-deb-src.sources so that apt-get source finds the
libraries the web build compiles."""
import glob
import os

OURS = 'flatface-deb-src.sources'


def deb822(path):
    """Stanzas of a deb822 file as lists of (field, value) with continuation lines kept."""
    stanzas, current = [], []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line.strip():
            if current:
                stanzas.append(current)
            current = []
        elif line.startswith('#'):
            continue
        elif line[0].isspace() and current:
            current[-1] = (current[-1][0], current[-1][1] + '\n' + line)
        elif ':' in line:
            key, value = line.split(':', 1)
            current.append((key.strip(), value.strip()))
    if current:
        stanzas.append(current)
    return stanzas


def from_deb822(path):
    out = []
    for stanza in deb822(path):
        fields = {k.lower(): v for k, v in stanza}
        if 'deb' not in fields.get('types', '').split() or 'deb-src' in fields.get('types', '').split():
            continue
        if fields.get('enabled', 'yes').lower() == 'no':
            continue
        lines = ['Types: deb-src'] + [f'{k}: {v}' for k, v in stanza if k.lower() not in ('types', 'architectures')]
        out.append('\n'.join(lines))
    return out


def from_one_line(path):
    """'deb [options] URI suite components...' lines, as deb822 stanzas."""
    out = []
    for line in open(path, encoding='utf-8'):
        words = line.split('#', 1)[0].split()
        if not words or words[0] != 'deb':
            continue
        words = words[1:]
        options = {}
        if words and words[0].startswith('['):
            opts = []
            while words:
                word = words.pop(0)
                opts.append(word)
                if word.endswith(']'):
                    break
            for opt in ' '.join(opts).strip('[]').split():
                if '=' in opt:
                    key, value = opt.split('=', 1)
                    options[key] = value
        if len(words) < 2:
            continue
        stanza = ['Types: deb-src', f'URIs: {words[0]}', f'Suites: {words[1]}']
        if len(words) > 2:
            stanza.append('Components: ' + ' '.join(words[2:]))
        if 'signed-by' in options:
            stanza.append(f"Signed-By: {options['signed-by']}")
        out.append('\n'.join(stanza))
    return out


def is_debian(stanza):
    text = stanza.lower()
    return 'debian.org' in text or 'debian-archive-keyring' in text


entries = []
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    if os.path.isfile(path):
        entries += from_one_line(path)
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    if os.path.basename(path) != OURS:
        entries += from_deb822(path)
print('\n\n'.join(e for e in entries if is_debian(e)))
