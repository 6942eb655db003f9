# -*- coding: utf-8 -*-
# What the modules of stampa.receipt share: running stampa-cli on the managed
# host and reading its --json output (one object per printer and line).
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# stampa-cli's exit statuses: 0 done, 1 refused, 2 bad arguments, 3 a printer failed.
USAGE = 2


def link_arguments(links):
    args = []
    for link in links:
        args.extend(['--link', link])
    return args


def run_json(module, args, folder=None):
    """Runs stampa-cli with `args` (and --json); the objects it printed, its
    exit status and what it said on stderr."""
    cli = module.get_bin_path(module.params.get('cli') or 'stampa-cli', required=True)
    # --json before the files (after "--" every word is a file).
    at = args.index('--') if '--' in args else len(args)
    rc, out, err = module.run_command([cli] + args[:at] + ['--json'] + args[at:], cwd=folder,
                                      environ_update={'STAMPA_LANG': 'en'})
    objects = []
    for line in out.splitlines():
        line = line.strip()
        if not line:
            continue
        try:
            objects.append(json.loads(line))
        except ValueError:
            module.fail_json(msg='stampa-cli printed what is not JSON: %s' % line, rc=rc,
                             stderr=err)
    if rc == USAGE:
        module.fail_json(msg='stampa-cli refused the arguments: %s' % err.strip(), rc=rc)
    return objects, rc, err


def failed_printers(objects):
    """'LINK: message (reason)' for every printer that failed."""
    failed = []
    for o in objects:
        if not o.get('ok', False):
            text = '%s: %s' % (o.get('link', '?'), o.get('message') or 'failed')
            if o.get('reason'):
                text += ' (%s)' % o['reason']
            failed.append(text)
    return failed
