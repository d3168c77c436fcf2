# SPDX-License-Identifier: MIT
"""The lists made from the ABI entries in cmake/abi/, whose facts it reads on
standard input as `cmake -P cmake/AbiFacts.cmake` prints them
(TRIPLET<tab>FACT<tab>VALUE).

  abis.py sync [--check]    writes the lists that must be literal
                            (scripts/sync-abis.sh); --check changes nothing
                            and fails, naming each file out of date
  abis.py needs PRESET...   what the presets need installed beyond the build
                            tools, as scripts/lib/require.sh's PROBE:PACKAGE
                            items: their ABIs' ABI_REQUIRES, and the
                            compilers their environment names"""

import json
import os
import re
import sys
import textwrap
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLCHAIN_PREFIX = '${sourceDir}/cmake/toolchains/'
GENERATED = re.compile(r'^(?P<open>(?:<!--|#) BEGIN generated: (?P<name>[\w-]+)(?: -->)?)\n'
                       r'.*?'
                       r'^(?P<close>(?:<!--|#) END generated: (?P=name)(?: -->)?)$',
                       re.MULTILINE | re.DOTALL)


def read_entries(stream):
    facts = defaultdict(dict)
    for line in stream:
        triplet, fact, value = line.rstrip('\n').split('\t', 2)
        facts[triplet][fact] = value
    entries = []
    for triplet in sorted(facts):
        entry = facts[triplet]
        entry['TRIPLET'] = triplet
        entries.append(entry)
    # An entry that includes another's takes its preset and architecture too,
    # unless it says its own.
    for fact in ('ABI_PRESET', 'ABI_DEBIAN_ARCH'):
        owner = {}
        for entry in entries:
            value = entry[fact]
            if value and value in owner:
                raise SystemExit(f"cmake/abi/{owner[value]}.cmake and cmake/abi/{entry['TRIPLET']}.cmake "
                                 f"both set {fact} {value}")
            owner[value] = entry['TRIPLET']
    return entries


def on(value):
    return value.upper() in ('ON', 'TRUE', 'YES', 'Y', '1')


def items(value):
    return [item for item in value.split(';') if item]


# --- What each entry's presets say.
def display_name(entry):
    name = entry['ABI_DESCRIPTION']
    if entry['ABI_EMULATOR']:
        return f"{name}, under {entry['ABI_EMULATOR']}"
    if entry['ABI_CANNOT_RUN'] == 'programs':
        return f'{name}, built and checked only'
    return name


def description(entry):
    reason = entry['ABI_CANNOT_RUN_REASON']
    parts = []
    if entry['ABI_CANNOT_RUN'] == 'static-programs':
        parts.append(f'Static programs are not run: {reason}.')
    elif entry['ABI_CANNOT_RUN'] == 'programs':
        parts.append(f'Nothing runs: {reason}, so the tests are the build and the checks '
                     'of the built files.')
    if entry['ABI_NOTE']:
        parts.append(entry['ABI_NOTE'])
    return ' '.join(parts)


def entry_presets(entry):
    """(kind, configure, build, test, workflow) for the entry's presets."""
    name = entry['ABI_PRESET']
    configure = {'name': name, 'inherits': 'base'}
    if entry['ABI_TOOLCHAIN']:
        configure['toolchainFile'] = f"{TOOLCHAIN_PREFIX}{entry['TRIPLET']}.cmake"
    configure['displayName'] = display_name(entry)
    cache = dict(item.split('=', 1) for item in items(entry['ABI_PRESET_CACHE']))
    if cache:
        configure['cacheVariables'] = cache
    test = {'name': name, 'inherits': 'base', 'configurePreset': name}
    if description(entry):
        configure['description'] = test['description'] = description(entry)
    result = [('plain', configure, test)]
    if on(entry['ABI_CLANG']):
        clang = f'{name}+clang'
        result.append(('clang', {'name': clang, 'inherits': ['clang', name],
                                 'displayName': f'{name} with Clang (clang, clang++)'},
                       {'name': clang, 'inherits': 'base', 'configurePreset': clang}))
    for kind, configure, test in result:
        preset = configure['name']
        yield kind, {
            'configurePresets': configure,
            'buildPresets': {'name': preset, 'configurePreset': preset},
            'testPresets': test,
            'workflowPresets': {'name': preset, 'steps': [
                {'type': step, 'name': preset} for step in ('configure', 'build', 'test')]},
        }


def kind_of_configure(preset):
    """'plain' or 'clang' for a preset made from an entry, None for one written by hand."""
    if preset.get('name', '').endswith('+clang') and isinstance(preset.get('inherits'), list) \
            and preset['inherits'][:1] == ['clang'] and len(preset['inherits']) == 2:
        return 'clang'
    if preset.get('inherits') == 'base' and \
            str(preset.get('toolchainFile', '')).startswith(TOOLCHAIN_PREFIX) and \
            set(preset) <= {'name', 'inherits', 'toolchainFile', 'displayName', 'cacheVariables',
                            'description'}:
        return 'plain'
    return None


def sync_presets(text, entries):
    presets = json.loads(text)
    wanted = {}  # name -> (kind, {list: preset})
    for entry in entries:
        for kind, lists in entry_presets(entry):
            wanted[lists['configurePresets']['name']] = (kind, lists)
    kinds = {name: kind for name, (kind, _) in wanted.items()}
    for preset in presets['configurePresets']:
        kind = kind_of_configure(preset)
        if kind and preset['name'] not in wanted:
            kinds[preset['name']] = kind  # an entry's preset whose entry is gone
    for section in ('configurePresets', 'buildPresets', 'testPresets', 'workflowPresets'):
        result, last_of_kind, seen = [], {}, set()
        for preset in presets.get(section, []):
            name = preset.get('name')
            if name in wanted:
                result.append(wanted[name][1][section])
                seen.add(name)
                last_of_kind[kinds[name]] = len(result)
            elif name in kinds:
                continue
            else:
                result.append(preset)
        # A new entry's presets follow the last of their kind.
        for name, (kind, lists) in wanted.items():
            if name in seen:
                continue
            at = last_of_kind.get(kind, len(result))
            result.insert(at, lists[section])
            for other in last_of_kind:
                if last_of_kind[other] >= at:
                    last_of_kind[other] += 1
            last_of_kind[kind] = at + 1
        presets[section] = result
    lines = ['{']
    keys = list(presets)
    for index, key in enumerate(keys):
        comma = ',' if index + 1 < len(keys) else ''
        value = presets[key]
        if isinstance(value, list):
            lines.append(f'  {json.dumps(key)}: [')
            lines.extend(f'    {json.dumps(item, ensure_ascii=False)}'
                         + (',' if i + 1 < len(value) else '') for i, item in enumerate(value))
            lines.append(f'  ]{comma}')
        else:
            lines.append(f'  {json.dumps(key)}: {json.dumps(value, ensure_ascii=False)}{comma}')
    lines.append('}')
    return '\n'.join(lines) + '\n', [p['name'] for p in presets['configurePresets']]


# --- Generated regions of other files.
def fill_regions(text, regions):
    def replace(match):
        name = match.group('name')
        if name not in regions:
            return match.group(0)
        body = regions[name]
        return f"{match.group('open')}\n{body}{'' if body.endswith(chr(10)) or not body else chr(10)}" \
               f"{match.group('close')}"
    return GENERATED.sub(replace, text)


def in_preset_order(entries, order):
    position = {name: index for index, name in enumerate(order)}
    return sorted(entries, key=lambda entry: position.get(entry['ABI_PRESET'], len(order)))


def doc_regions(entries, order):
    rows = ['| preset | ABI | what it is | runs under | what runs |', '|---|---|---|---|---|']
    for entry in in_preset_order(entries, order):
        reason = entry['ABI_CANNOT_RUN_REASON']
        if entry['ABI_EMULATOR']:
            runs_under = entry['ABI_EMULATOR']
        elif entry['ABI_CANNOT_RUN'] == 'programs':
            runs_under = f'nothing: {reason}'
        else:
            runs_under = 'the host'
        what = {'': 'every test',
                'static-programs': f'every test but statically linked programs: {reason}',
                'programs': 'the build and the checks of the built files'}[entry['ABI_CANNOT_RUN']]
        # Memcheck runs where programs run natively.
        if on(entry['ABI_VALGRIND']) and entry['ABI_TOOLCHAIN'] != 'debian-cross.cmake' \
                and not entry['ABI_CANNOT_RUN']:
            what += ', memcheck too'
        if entry['ABI_NOTE']:
            what += '; ' + entry['ABI_NOTE'].rstrip('.')
        rows.append(f"| `{entry['ABI_PRESET']}` | {entry['TRIPLET']} | {entry['ABI_DESCRIPTION']} | "
                    f"{runs_under} | {what} |")
    clang = ', '.join(f"`{entry['ABI_PRESET']}+clang`" for entry in in_preset_order(entries, order)
                      if on(entry['ABI_CLANG']))
    cross = [entry for entry in in_preset_order(entries, order)
             if entry['ABI_DEBIAN_ARCH'] and entry['ABI_TOOLCHAIN']]
    architectures = [entry['ABI_DEBIAN_ARCH'] for entry in cross]
    listed = ', '.join(architectures[:-1]) + (' and ' if len(architectures) > 1 else '') + \
        architectures[-1] + '.' if architectures else ''
    valgrind = ', '.join(sorted(entry['ABI_DEBIAN_ARCH'] for entry in entries
                                if entry['ABI_DEBIAN_ARCH'] and on(entry['ABI_VALGRIND'])))
    musl = [entry for entry in in_preset_order(entries, order) if entry['ABI_LIBC_NEEDED'] == 'libc.so']
    musl_rows = ['| preset | ABI | musl\'s loader | runs under |', '|---|---|---|---|']
    for entry in musl:
        abi = entry['TRIPLET']
        if entry.get('ABI_MUSL_NAME') and entry['ABI_MUSL_NAME'] != abi:
            abi += f" (Debian's `{entry['ABI_MUSL_NAME']}`)"
        musl_rows.append(f"| `{entry['ABI_PRESET']}` | {abi} | `{entry['ABI_LOADER']}` | "
                         f"{entry['ABI_EMULATOR'] or 'the host'} |")
    # A cross musl entry installs its C library as a foreign package (musl-dev:arm64).
    foreign = []
    for entry in musl:
        for item in items(entry['ABI_REQUIRES']):
            _, _, package = item.partition(':')
            name, _, architecture = package.partition(':')
            if name == 'musl-dev' and architecture and architecture not in foreign:
                foreign.append(architecture)
    foreign_listed = ', '.join(foreign[:-1]) + (' and ' if len(foreign) > 1 else '') + \
        (foreign[-1] if foreign else '')
    return {
        'musl-presets': '\n'.join(musl_rows) + '\n',
        'musl-architectures': textwrap.fill(foreign_listed, 75, break_on_hyphens=False) + '\n',
        'presets': '\n'.join(rows) + '\n',
        'clang-presets': textwrap.fill(clang, 75, break_on_hyphens=False) + '\n',
        'debian-architectures': textwrap.fill(listed, 75, break_on_hyphens=False) + '\n',
        'valgrind-architectures': textwrap.fill(valgrind + '.', 75, break_on_hyphens=False) + '\n',
    }


def elf_machines(entries):
    machines, subsets = {}, {}
    for entry in entries:
        machines.setdefault(entry['ABI_MACHINE'],
                            (int(entry['ABI_ELF_MACHINE'], 0), entry['ABI_RELOC_PREFIX']))
        for subset in items(entry['ABI_MACHINE_SUBSETS']):
            name, number = subset.split('=')
            machines.setdefault(name, (int(number, 0), entry['ABI_RELOC_PREFIX']))
            subsets.setdefault(entry['ABI_MACHINE'], []).append(name)
    lines = ['MACHINES = {']
    lines += [f'    {name!r}: ({number}, {prefix!r}),' for name, (number, prefix) in machines.items()]
    lines.append('}')
    subsets_line = 'MACHINE_SUBSETS = {' + ', '.join(
        f'{name!r}: ({", ".join(repr(s) for s in names)},)' for name, names in subsets.items()) + '}'
    return '\n'.join(lines) + '\n', subsets_line + '\n'


def valgrind_control(text, entries):
    architectures = ' '.join(sorted(entry['ABI_DEBIAN_ARCH'] for entry in entries
                                    if entry['ABI_DEBIAN_ARCH'] and on(entry['ABI_VALGRIND'])))
    return re.sub(r'^(\s*valgrind:native )\[[^]]*\]', lambda m: f'{m.group(1)}[{architectures}]',
                  text, count=1, flags=re.MULTILINE)


def configure_presets():
    with open(os.path.join(ROOT, 'CMakePresets.json'), encoding='utf-8') as presets:
        return {preset['name']: preset for preset in json.load(presets)['configurePresets']}


def preset_value(presets, name, get):
    """A configure preset's value, its own or the first its parents give."""
    preset = presets[name]
    value = get(preset)
    if value is not None:
        return value
    parents = preset.get('inherits', [])
    for parent in [parents] if isinstance(parents, str) else parents:
        value = preset_value(presets, parent, get)
        if value is not None:
            return value
    return None


def needs(entries, names):
    presets = configure_presets()
    by_triplet = {entry['TRIPLET']: entry for entry in entries}
    result = []
    for name in names:
        if name not in presets or presets[name].get('hidden'):
            raise SystemExit(f"no configure preset '{name}' in CMakePresets.json")
        toolchain = preset_value(presets, name, lambda p: p.get('toolchainFile'))
        if toolchain:
            triplet = os.path.basename(toolchain)[:-len('.cmake')]
            if triplet not in by_triplet:
                raise SystemExit(f"preset '{name}': no entry cmake/abi/{triplet}.cmake")
            result += items(by_triplet[triplet]['ABI_REQUIRES'])
        for variable in ('CC', 'CXX'):
            compiler = preset_value(presets, name, lambda p: p.get('environment', {}).get(variable))
            # Debian's Clang packages are named after the C compiler's command.
            if compiler and variable == 'CC':
                result.append(f'{compiler}:{compiler}')
    for item in dict.fromkeys(result):
        print(item)
    return 0


def stages(entries):
    """Each configure preset's stage of scripts/run-tests.sh, PRESET TAB STAGE."""
    presets = configure_presets()
    by_triplet = {entry['TRIPLET']: entry for entry in entries}
    for name, preset in presets.items():
        if preset.get('hidden'):
            continue
        stage = 'default'
        toolchain = preset_value(presets, name, lambda p: p.get('toolchainFile'))
        if '+' in name:
            stage = 'extended'
        elif toolchain:
            triplet = os.path.basename(toolchain)[:-len('.cmake')]
            stage = by_triplet[triplet]['ABI_STAGE'] if triplet in by_triplet else 'default'
        print(f'{name}\t{stage}')
    return 0


def main():
    command = sys.argv[1:2]
    if command == ['needs']:
        return needs(read_entries(sys.stdin), sys.argv[2:])
    if command == ['stages']:
        return stages(read_entries(sys.stdin))
    if command != ['sync'] or sys.argv[2:] not in ([], ['--check']):
        raise SystemExit('usage: abis.py sync [--check] | abis.py needs PRESET... | abis.py stages')
    check = sys.argv[2:] == ['--check']
    entries = read_entries(sys.stdin)
    stale = []

    def write(path, new):
        full = os.path.join(ROOT, path)
        old = open(full, encoding='utf-8').read() if os.path.exists(full) else None
        if old == new:
            return
        stale.append(path)
        if not check:
            with open(full, 'w', encoding='utf-8') as out:
                out.write(new)

    with open(os.path.join(ROOT, 'CMakePresets.json'), encoding='utf-8') as presets:
        text, order = sync_presets(presets.read(), entries)
    write('CMakePresets.json', text)

    # Each cross entry's toolchain file is a link to the file its entry names.
    toolchains = os.path.join(ROOT, 'cmake', 'toolchains')
    wanted_links = {}
    for entry in entries:
        target, own = entry['ABI_TOOLCHAIN'], f"{entry['TRIPLET']}.cmake"
        if not target:
            continue
        if target == own:
            if not os.path.isfile(os.path.join(toolchains, own)) or \
                    os.path.islink(os.path.join(toolchains, own)):
                raise SystemExit(f"cmake/abi/{own}: its toolchain file cmake/toolchains/{own} is missing")
            continue
        if not os.path.isfile(os.path.join(toolchains, target)):
            raise SystemExit(f"cmake/abi/{own}: ABI_TOOLCHAIN names cmake/toolchains/{target}, "
                             'which does not exist')
        wanted_links[own] = target
    for name in sorted(os.listdir(toolchains)):
        path = os.path.join(toolchains, name)
        if os.path.islink(path) and name not in wanted_links:
            stale.append(f'cmake/toolchains/{name}')
            if not check:
                os.remove(path)
    for name, target in sorted(wanted_links.items()):
        path = os.path.join(toolchains, name)
        if os.path.islink(path) and os.readlink(path) == target:
            continue
        stale.append(f'cmake/toolchains/{name}')
        if not check:
            if os.path.lexists(path):
                os.remove(path)
            os.symlink(target, path)

    write('debian/control', valgrind_control(open(os.path.join(ROOT, 'debian/control')).read(), entries))

    regions = doc_regions(entries, order)
    regions['elf-machines'], regions['elf-machine-subsets'] = elf_machines(entries)
    documents = ['README.md']
    for directory in ('docs', os.path.join('tests', 'elf')):
        if os.path.isdir(os.path.join(ROOT, directory)):
            documents += sorted(os.path.join(directory, name)
                                for name in os.listdir(os.path.join(ROOT, directory))
                                if name.endswith(('.md', '.py')))
    for path in documents:
        write(path, fill_regions(open(os.path.join(ROOT, path), encoding='utf-8').read(), regions))

    if check and stale:
        for path in stale:
            print(f'out of date: {path}')
        print('run scripts/sync-abis.sh to write them from cmake/abi/, and commit the result')
        return 1
    for path in stale:
        print(f'wrote {path}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
