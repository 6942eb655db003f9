#!/usr/bin/python
# -*- coding: utf-8 -*-
# What ESC/POS receipt printers tell of themselves, as facts.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: printer_facts
short_description: Status, identity and NV graphics of ESC/POS receipt printers
version_added: "1.52.0"
description:
  - Asks each printer with C(stampa-cli) on the managed host for its status
    (online, cover, paper), who it is (maker, model, firmware and the printer
    profile they name), the NV graphics it holds and its NV capacity, and its
    automatic top and bottom logos.
  - Only printers whose link reads can tell (serial, USB, network); for the
    others C(ok) is false with the reason.
  - Changes nothing.
options:
  links:
    description: The printers, as C(stampa-cli --link) takes them.
    type: list
    elements: str
    required: true
  folder:
    description: Stampa's working folder (its Stampa.ini and NV list names the logos).
    type: path
    default: ~/Stampa
  cli:
    description: The stampa-cli program.
    type: str
    default: stampa-cli
notes:
  - Supports check mode.
author:
  - Stampa developers
'''

EXAMPLES = r'''
- name: What the shop's printers hold
  stampa.receipt.printer_facts:
    links: [tcp:192.168.1.50, usb:0]

- name: Paper low anywhere?
  ansible.builtin.debug:
    msg: "{{ item.key }}: paper {{ item.value.paper }}"
  loop: "{{ stampa_printers | dict2items }}"
  when: item.value.paper | default('ok') != 'ok'
'''

RETURN = r'''
ansible_facts:
  description: The facts.
  returned: always
  type: complex
  contains:
    stampa_printers:
      description:
        - Per link, C(ok) and what the printer told - C(online), C(coverOpen),
          C(paper), C(maker), C(model), C(firmware), C(profile), C(nv_keys)
          (key and name), C(nv_total) and C(nv_free) (bytes), C(top) and
          C(bottom) - or C(message) and C(reason) where it could not be asked.
      type: dict
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.stampa.receipt.plugins.module_utils.stampa_cli import run_json


def ask(module, folder, words, link):
    objects, rc, err = run_json(module, words + ['--link', link], folder)
    return objects[0] if objects else dict(ok=False, message=err.strip())


def printer(module, folder, link):
    status = ask(module, folder, ['status'], link)
    facts = dict(ok=status.get('ok', False))
    if not facts['ok']:
        facts.update(message=status.get('message'), reason=status.get('reason'))
        return facts
    for name in ('online', 'coverOpen', 'paper', 'maker', 'model', 'firmware', 'profile'):
        facts[name] = status.get(name)
    capacity = ask(module, folder, ['nv', 'capacity'], link)
    if capacity.get('ok'):
        facts.update(nv_total=capacity.get('total'), nv_free=capacity.get('free'))
    listed = ask(module, folder, ['nv', 'list'], link)
    if listed.get('ok'):
        facts['nv_keys'] = listed.get('graphics', [])
    automatic = ask(module, folder, ['nv', 'auto'], link)
    if automatic.get('ok'):
        facts.update(top=automatic.get('top'), bottom=automatic.get('bottom'))
    return facts


def main():
    module = AnsibleModule(
        argument_spec=dict(
            links=dict(type='list', elements='str', required=True),
            folder=dict(type='path', default='~/Stampa'),
            cli=dict(type='str', default='stampa-cli'),
        ),
        supports_check_mode=True,
    )
    folder = module.params['folder']
    if not os.path.isdir(folder):
        folder = None
    printers = dict((link, printer(module, folder, link)) for link in module.params['links'])
    module.exit_json(changed=False, ansible_facts=dict(stampa_printers=printers))


if __name__ == '__main__':
    main()
