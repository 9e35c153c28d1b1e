#!/usr/bin/env python3
"""Prints what a player's browser downloads to start the game: each file of the page
as served and gzip-compressed (level 9, what a web server's compression gives at
best), code and data apart, and writes the figures as JSON beside the page
(download-size.json)."""
import gzip
import json
import os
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
total = {k: sum(r['gzip_bytes'] for r in rows if r['kind'] == k) for k in ('code', 'data')}
for r in rows:
    print(f"web: {r['file']:<16} {r['bytes'] / 1e6:7.2f} MB, {r['gzip_bytes'] / 1e6:6.2f} MB compressed")
print(f"web: download {sum(total.values()) / 1e6:.2f} MB compressed "
      f"(code {total['code'] / 1e6:.2f} MB, data {total['data'] / 1e6:.2f} MB)")
with open(os.path.join(site, 'download-size.json'), 'w') as f:
    json.dump({'files': rows, 'code_gzip_bytes': total['code'], 'data_gzip_bytes': total['data'],
               'total_gzip_bytes': sum(total.values())}, f, indent=1)
