#!/usr/bin/env python3
"""Prints deb-src entries (deb822) matching every enabled deb entry of this machine's
Debian sources: the same addresses, suites, components and keys. scripts/web.sh
writes them to /etc/apt/sources.list.d/ so apt-get source finds the libraries."""
import glob
out = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    if path.endswith('flatface-deb-src.sources'): continue
    text = open(path).read()
    for stanza in text.split('\n\n'):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith('#') or ':' not in line or line[0].isspace(): continue
            k, v = line.split(':', 1); fields[k.strip().lower()] = (k.strip(), v.strip())
        types = fields.get('types', ('', ''))[1].split()
        if 'deb' not in types or 'deb-src' in types: continue
        if fields.get('enabled', ('', 'yes'))[1].lower() == 'no': continue
        lines = ['Types: deb-src'] + [f'{k}: {v}' for key, (k, v) in fields.items() if key not in ('types', 'architectures')]
        out.append('\n'.join(lines))
print('\n\n'.join(out))
