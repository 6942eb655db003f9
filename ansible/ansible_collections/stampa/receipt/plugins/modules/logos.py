#!/usr/bin/python
# -*- coding: utf-8 -*-
# The logos of ESC/POS receipt printers, idempotent, through stampa-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: logos
short_description: Logos stored in ESC/POS receipt printers
version_added: "1.52.0"
description:
  - Downloads pictures into the printers' NV graphics, FLASH or RAM with
    C(stampa-cli) on the managed host, for every printer given at once.
  - NV graphics are written only where they differ from what the printer holds
    (Stampa's NV sync), so a second run changes nothing and says so. FLASH and
    RAM are rewritten whole on every run, so they always report a change.
  - In check mode nothing is stored and nothing is recorded; the module asks
    each printer what the download would do (C(stampa-cli download --plan)).
  - In diff mode the printers' NV keys before and after are shown.
  - Optionally sets the printer's automatic top and bottom logos (NV graphics
    printed by the printer itself on every receipt).
options:
  links:
    description:
      - The printers, as C(stampa-cli --link) takes them, for example
        C(tcp:192.168.1.50), C(usb:0), C(serial:COM1:38400).
    type: list
    elements: str
    required: true
  memory:
    description: Where the logos go.
    type: str
    choices: [nv, flash, ram]
    default: nv
  files:
    description:
      - Pictures on the managed host (BMP, PNG, JPEG, GIF), in the order of the
        printer's logo numbers (NV keys C(01), C(02), ...).
    type: list
    elements: path
    required: true
  replace_all:
    description:
      - NV graphics; delete every NV graphic first and define every logo,
        instead of writing only what changed. Never idempotent.
    type: bool
    default: false
  model:
    description: The printer model whose records are kept (default Stampa.ini's).
    type: str
  profile:
    description:
      - A printer profile (C(stampa-cli profiles)) for the paper width, or
        C(auto) for the one the printer names.
    type: str
  folder:
    description:
      - Stampa's working folder on the managed host (its Stampa.ini and the
        records of what the printers hold). Created when missing.
    type: path
    default: ~/Stampa
  top:
    description:
      - The automatic top logo; NV graphics only. Key C(none) cancels it.
    type: dict
    suboptions:
      key:
        description: The NV graphic's key (C(01)) or number (C(1)), or C(none).
        type: str
        required: true
      align:
        description: Where it stands across the paper.
        type: str
        choices: [left, center, right]
        default: left
  bottom:
    description:
      - The automatic bottom logo; NV graphics only. Key C(none) cancels it.
    type: dict
    suboptions:
      key:
        description: The NV graphic's key or number, or C(none).
        type: str
        required: true
      align:
        description: Where it stands across the paper.
        type: str
        choices: [left, center, right]
        default: left
  cli:
    description: The stampa-cli program.
    type: str
    default: stampa-cli
notes:
  - Printers that cannot be read (parallel, the print spooler) are written in
    full every time.
  - Supports check mode and diff mode.
author:
  - Stampa developers
'''

EXAMPLES = r'''
- name: The shop's logo and the offer in every printer's NV graphics
  stampa.receipt.logos:
    links:
      - tcp:192.168.1.50
      - tcp:192.168.1.51
    memory: nv
    files:
      - /srv/logos/shop.png
      - /srv/logos/offer.png

- name: The shop's logo on top of every receipt, centred
  stampa.receipt.logos:
    links: [usb:0]
    files: [/srv/logos/shop.png]
    top:
      key: "01"
      align: center
'''

RETURN = r'''
printers:
  description:
    - One object per printer, as C(stampa-cli download --json) gives it
      (C(link), C(ok), C(bytes), C(defined), C(unchanged), C(deleted),
      C(nvWrites); C(message) and C(reason) when it failed; in check mode
      C(planned) and the keys to C(define), C(keep) and C(delete)).
  returned: always
  type: list
  elements: dict
automatic_logos:
  description: Per printer what C(stampa-cli nv top/bottom --json) answered.
  returned: when top or bottom is given
  type: list
  elements: dict
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.stampa.receipt.plugins.module_utils.stampa_cli import (
    failed_printers,
    link_arguments,
    run_json,
)


def download_arguments(p):
    args = ['download', '--memory', p['memory'], '--yes']
    if p['replace_all']:
        args.append('--replace-all')
    if p['model']:
        args.extend(['--model', p['model']])
    if p['profile']:
        args.extend(['--profile', p['profile']])
    return args + link_arguments(p['links']) + ['--'] + p['files']


def nv_keys(module, folder, link):
    """The printer's keys, each with the logo's name where known: [(key, name)];
    None where it cannot tell."""
    objects, rc, err = run_json(module, ['nv', 'list', '--link', link], folder)
    if rc != 0 or not objects or not objects[0].get('ok'):
        return None
    return [(g['key'], g.get('name') or '?') for g in objects[0].get('graphics', [])]


def planned_keys(held, planned, files):
    """What the printer would hold after the plan: its other keys, and the
    logos kept or defined (marked) under theirs."""
    if held is None:
        return None
    gone = set(planned.get('delete', [])) | set(planned.get('define', []))
    after = [] if planned.get('deleteAll') else [(k, n) for k, n in held if k not in gone]
    names = dict(held)
    for key in planned.get('keep', []):
        after.append((key, names.get(key, '?')))
    for key in planned.get('define', []):
        name = os.path.basename(files[int(key) - 1]) if key.isdigit() else '?'
        after.append((key, name + ' (defined anew)'))
    return sorted(after)


def key_text(keys):
    if keys is None:
        return '(the printer cannot tell)\n'
    return ''.join('%s %s\n' % (k, n) for k, n in keys)


def automatic_logo(module, folder, place, wanted, changed_so_far):
    """Sets (or in check mode compares) the top or bottom logo on every printer."""
    p = module.params
    key = wanted['key']
    if module.check_mode:
        changed = False
        for link in p['links']:
            objects, rc, err = run_json(module, ['nv', 'auto', '--link', link], folder)
            held = objects[0].get(place) if objects else None
            if not held or key_differs(held, wanted):
                changed = True
        return changed, []
    # The key goes after '--': a value such as '--off' is a key to refuse,
    # never an option of stampa-cli's.
    if key.lower() == 'none':
        args = ['nv', place, '--off'] + link_arguments(p['links'])
    else:
        args = ['nv', place, '--align', wanted['align']] + link_arguments(p['links']) + ['--', key]
    objects, rc, err = run_json(module, args, folder)
    failed = failed_printers(objects)
    if rc != 0 and not failed:
        failed = [err.strip() or 'stampa-cli failed']
    if failed:
        module.fail_json(msg='the automatic %s logo was not set on: %s' % (place, '; '.join(failed)),
                         changed=changed_so_far, automatic_logos=objects)
    return any(o.get('nvWrites', 0) > 0 for o in objects), objects


def key_differs(held, wanted):
    if wanted['key'].lower() == 'none':
        return held.get('key') is not None
    key = wanted['key'].zfill(2) if wanted['key'].isdigit() else wanted['key']
    return held.get('key') != key or held.get('align') != wanted['align'] or not held.get('confirmed')


def main():
    logo = dict(key=dict(type='str', required=True),
                align=dict(type='str', choices=['left', 'center', 'right'], default='left'))
    module = AnsibleModule(
        argument_spec=dict(
            links=dict(type='list', elements='str', required=True),
            memory=dict(type='str', choices=['nv', 'flash', 'ram'], default='nv'),
            files=dict(type='list', elements='path', required=True),
            replace_all=dict(type='bool', default=False),
            model=dict(type='str'),
            profile=dict(type='str'),
            folder=dict(type='path', default='~/Stampa'),
            top=dict(type='dict', options=logo),
            bottom=dict(type='dict', options=logo),
            cli=dict(type='str', default='stampa-cli'),
        ),
        supports_check_mode=True,
    )
    p = module.params
    nv = p['memory'] == 'nv'
    if (p['top'] or p['bottom']) and not nv:
        module.fail_json(msg='top and bottom are NV graphics: give memory nv')
    folder = p['folder']
    if not os.path.isdir(folder):
        if module.check_mode:
            folder = None  # nothing is created in check mode; the plan needs no records
        else:
            os.makedirs(folder)
    before = {}
    if module._diff and nv:
        before = dict((link, nv_keys(module, folder, link)) for link in p['links'])
    args = download_arguments(p)
    if module.check_mode:
        args.insert(1, '--plan')
    objects, rc, err = run_json(module, args, folder)
    failed = failed_printers(objects)
    if rc != 0 and not failed:
        failed = [err.strip() or 'stampa-cli failed with status %d' % rc]
    changed = any(o.get('ok') and (not nv or o.get('nvWrites', 0) > 0) for o in objects)
    if failed:
        module.fail_json(msg='%d of %d printers failed: %s' % (len(failed), len(p['links']),
                                                              '; '.join(failed)),
                         printers=objects, changed=changed)
    result = dict(changed=changed, printers=objects)
    automatic = []
    for place in ('top', 'bottom'):
        if p[place]:
            place_changed, answers = automatic_logo(module, folder, place, p[place], changed)
            result['changed'] = result['changed'] or place_changed
            automatic.extend(answers)
    if automatic:
        result['automatic_logos'] = automatic
    if module._diff and nv:
        result['diff'] = []
        for o in objects:
            link = o.get('link')
            if module.check_mode:
                after = planned_keys(before.get(link), o, p['files'])
            else:
                after = nv_keys(module, folder, link)
            result['diff'].append(dict(before_header='%s NV keys' % link, before=key_text(before.get(link)),
                                       after_header='%s NV keys' % link, after=key_text(after)))
    module.exit_json(**result)


if __name__ == '__main__':
    main()
