#!/usr/bin/env python3
"""Prints what a player's browser downloads to start the game: each file of the page
as served and gzip-compressed (level 9, what a web server's compression gives at
best), code and data apart, and writes the figures as JSON beside the page
(download-size.json). Fails when the page's files, uncompressed, pass the install
budget of the desktop build (20,000,000 bytes, scripts/install-size.sh), counted as
that counts: the program and the content, not the system's fonts (the page carries
Debian's DejaVu fonts, which a desktop takes from its font packages)."""
import gzip
import json
import os
import re
import sys

site = sys.argv[1]
kinds = {'.wasm': 'code', '.js': 'code', '.html': 'code', '.data': 'data'}
rows = []
for name in sorted(os.listdir(site)):
    path = os.path.join(site, name)
    kind = kinds.get(os.path.splitext(name)[1])
    if not kind or not os.path.isfile(path):
        continue
    raw = open(path, 'rb').read()
    rows.append({'file': name, 'kind': kind, 'bytes': len(raw), 'gzip_bytes': len(gzip.compress(raw, 9))})
BUDGET = 20_000_000
total = {k: sum(r['gzip_bytes'] for r in rows if r['kind'] == k) for k in ('code', 'data')}
raw = sum(r['bytes'] for r in rows)
# The packed files and their places in the .data, as the loader script lists them.
script = open(os.path.join(site, 'flatface.js'), encoding='utf-8', errors='replace').read()
fonts = sum(int(m.group(2)) - int(m.group(1)) for m in
            re.finditer(r'"filename":"/usr/share/fonts/[^"]*","start":(\d+),"end":(\d+)', script))
counted = raw - fonts
for r in rows:
    print(f"web: {r['file']:<16} {r['bytes'] / 1e6:7.2f} MB, {r['gzip_bytes'] / 1e6:6.2f} MB compressed")
print(f"web: download {sum(total.values()) / 1e6:.2f} MB compressed "
      f"(code {total['code'] / 1e6:.2f} MB, data {total['data'] / 1e6:.2f} MB)")
print(f"web: the page's files take {raw / 1e6:.2f} MB uncompressed: {counted / 1e6:.2f} MB of program and content "
      f"(budget {BUDGET / 1e6:.0f} MB, as the desktop install) and {fonts / 1e6:.2f} MB of fonts")
with open(os.path.join(site, 'download-size.json'), 'w') as f:
    json.dump({'files': rows, 'code_gzip_bytes': total['code'], 'data_gzip_bytes': total['data'],
               'total_gzip_bytes': sum(total.values()), 'total_bytes': raw, 'font_bytes': fonts,
               'budget_bytes': BUDGET}, f, indent=1)
if counted > BUDGET:
    print('web: over the install budget', file=sys.stderr)
    sys.exit(1)
