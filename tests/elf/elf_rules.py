# SPDX-License-Identifier: MIT
"""The rules the library's built files keep: what the ABI requires of each
object, of the archive and of the shared library, and of their hardening,
held against the facts elf_reader.py reads. Every rule reports each
problem, naming the file, the symbol or field, what it found and what it
expected.
"""
import fnmatch
import re

from elftools.elf.constants import SH_FLAGS

# The machines a file of the ABI's machine may also be marked as (the ABI
# entries' ABI_MACHINE_SUBSETS, which say why).
# BEGIN generated: elf-machine-subsets
MACHINE_SUBSETS = {'Sparc v8+': ('Sparc',)}
# END generated: elf-machine-subsets

# The GNU property feature words and their bits.
GNU_PROPERTY_X86_FEATURE_1_AND = 0xc0000002
GNU_PROPERTY_AARCH64_FEATURE_1_AND = 0xc0000000
FEATURES = {
    'IBT': (GNU_PROPERTY_X86_FEATURE_1_AND, 1),
    'SHSTK': (GNU_PROPERTY_X86_FEATURE_1_AND, 2),
    'BTI': (GNU_PROPERTY_AARCH64_FEATURE_1_AND, 1),
    'PAC': (GNU_PROPERTY_AARCH64_FEATURE_1_AND, 2),
}


class Report:
    """Collects the outcome of each rule, so one run shows every broken one."""

    def __init__(self, subject):
        self.subject = subject
        self.failures = 0

    def rule(self, name, problems, name_subject=False):
        if problems:
            for problem in problems:
                print(f'FAIL [{name}] {self.subject}: {problem}')
            self.failures += len(problems)
        else:
            print(f'ok   [{name}]' + (f' {self.subject}' if name_subject else ''))

    def finish(self):
        if self.failures:
            print(f'{self.failures} failed check(s) in {self.subject}')
            return 1
        print(f'all rules hold for {self.subject}')
        return 0



def header_problems(elf, elf_class, data, machine, elf_type):
    """The header against what the ABI's entry says."""
    found = elf.header()
    expected = {'Class': elf_class, 'Data': data, 'Machine': machine, 'Type': elf_type}
    if found['Machine'] in MACHINE_SUBSETS.get(machine, ()):
        found['Machine'] = machine
    return [f'header field {field} is {found[field]!r}, expected {expected[field]!r}'
            for field in found if found[field] != expected[field]]


def matches_any(text, globs):
    return any(fnmatch.fnmatchcase(text, glob) for glob in globs)


def split(text):
    return [item for item in text.split(',') if item] if text else []


# Names the C++ runtime, the unwinder and libgcc's helpers (arithmetic, and
# the atomics a target without the instructions gets as calls) give their
# routines; the library must not reach any of them.
def runtime_helper_kind(name):
    if re.fullmatch(r'__cxa_.*|__gxx_personality.*|_Unwind_.*|__dynamic_cast|_ZSt.*|'
                    r'_Znw.*|_Zna.*|_Zdl.*|_Zda.*|_ZTV.*|_ZTI.*', name):
        return 'C++ runtime'
    if re.fullmatch(r'__.*[sdt]i[234]|__sync_.*|__atomic_.*', name):
        return 'libgcc helper'
    return None



def check_object(elf, report, args):
    """The rules every object of this library keeps."""
    symbols = elf.symbols()
    relocations = elf.relocations()
    sections = elf.sections()
    comdat = elf.comdat_members()
    linker_defined = set(split(args.linker_defined))
    pic_code_relocs, got_relocs = split(args.pic_code_relocs), split(args.got_relocs)
    small_got_relocs = split(args.small_got_relocs)
    pairs = [pair.split(':', 1) for pair in split(args.pic_paired_relocs)]

    # The file is what the target loads, and relocatable.
    report.rule('header', header_problems(elf, args.elf_class, args.data, args.machine, 'REL'))

    # Position-independent code: every relocation in an executable section
    # is PC-relative or goes through the GOT or PLT; an absolute one would
    # need the text patched at load time. A linker-defined base (mips's
    # _gp_disp) is an offset from the code's own address whatever the
    # relocation's kind, and the static linker resolves it. A pair (mips
    # o32: GOT16 gives a local symbol's 64 KiB page from the GOT, LO16 adds
    # the offset within it) is position-independent together.
    executable = {name for _, name, flags in sections if flags & SH_FLAGS.SHF_EXECINSTR}
    relocation_set = set(relocations)
    problems, small = [], []
    for section, kind, symbol in relocations:
        target = re.sub(r'^\.rela?', '', section)
        if target not in executable or symbol in linker_defined:
            continue
        # A short GOT offset assumes the GOT of the program the archive
        # joins is small.
        if matches_any(kind, small_got_relocs):
            small.append(f'{kind} against {symbol} in {target} reaches the GOT with a short offset, '
                         f'expected none of {",".join(small_got_relocs)}')
            continue
        if any(kind == first and (section, partner, symbol) in relocation_set for first, partner in pairs):
            continue
        if not matches_any(kind, pic_code_relocs):
            problems.append(f'{kind} against {symbol} in {target} is not position-independent')
    report.rule('pic', problems)
    report.rule('large-got', small)

    # Exactly one defined symbol of global or weak binding: the entry point.
    want_name, want_type, want_bind, want_vis = args.defines.split(':')
    problems, entry = [], []
    for symbol in symbols:
        if symbol['bind'] == 'LOCAL' or symbol['ndx'] == 'UND':
            continue
        description = f'{symbol["type"]} {symbol["bind"]} {symbol["vis"]}'
        if symbol['name'] == want_name:
            entry.append(symbol)
            if description != f'{want_type} {want_bind} {want_vis}':
                problems.append(f'symbol {want_name} is {description}, '
                                f'expected {want_type} {want_bind} {want_vis}')
        elif args.pc_thunks and fnmatch.fnmatchcase(symbol['name'], args.pc_thunks) \
                and symbol['ndx'] in comdat:
            # PIC code on this target reads its own address through a tiny
            # compiler-generated function. Every object carries a copy,
            # hidden and in a COMDAT group so the linker keeps one.
            if symbol['vis'] != 'HIDDEN':
                problems.append(f'PC thunk {symbol["name"]} is {symbol["vis"]}, expected HIDDEN')
        else:
            problems.append(f'unexpected defined symbol {symbol["name"]} ({description}), '
                            f'expected {want_name} alone')
    if len(entry) != 1:
        problems.append(f'symbol {want_name} is defined {len(entry)} times, expected once')
    report.rule('defines', problems)

    # No second name for the entry point: another symbol at its address
    # would be a way to reach the code that bypasses its binding. The
    # assembler's own local markers name no code: mapping symbols ($x, $d,
    # and riscv's $x<isa>) say what kind of bytes follow, and .L labels are
    # kept for linker relaxation.
    if len(entry) == 1:
        problems = []
        for symbol in symbols:
            if symbol['name'] == want_name or symbol['ndx'] != entry[0]['ndx'] \
                    or symbol['value'] != entry[0]['value'] \
                    or symbol['type'] not in ('FUNC', 'OBJECT', 'NOTYPE', 'IFUNC'):
                continue
            if symbol['type'] == 'NOTYPE' and symbol['bind'] == 'LOCAL' \
                    and re.match(r'\$[a-z]|\.L', symbol['name']):
                continue
            problems.append(f'symbol {symbol["name"]} ({symbol["bind"]} {symbol["vis"]}) is a '
                            f'second name for {want_name}, expected none')
        report.rule('alias', problems)

    # References: only the allowed ones, each with its visibility. The
    # linker-defined symbols (the GOT's or TOC's base) are no dependency.
    required = dict(entry.split('=') for entry in split(args.references))
    allowed = dict(required)
    allowed.update(entry.split('=') for entry in split(args.may_reference))
    problems, referenced, default_references = [], set(), []
    for symbol in symbols:
        name = symbol['name']
        if symbol['ndx'] != 'UND' or name in linker_defined:
            continue
        referenced.add(name)
        kind = runtime_helper_kind(name)
        want = next((vis for glob, vis in allowed.items() if fnmatch.fnmatchcase(name, glob)), None)
        if kind:
            problems.append(f'references {kind} routine {name}, expected none')
        elif want is None:
            problems.append(f'references {name} ({symbol["bind"]} {symbol["vis"]}), which it may not '
                            f'reach; expected only {",".join(allowed) or "nothing"}')
        else:
            if symbol['vis'] != want:
                problems.append(f'symbol {name} is referenced {symbol["vis"]}, expected {want}')
            if symbol['bind'] != 'GLOBAL':
                problems.append(f'symbol {name} is referenced {symbol["bind"]}, expected GLOBAL')
            if want == 'DEFAULT':
                default_references.append(name)
    problems += [f'does not reference {name}, expected a {vis} reference'
                 for name, vis in required.items() if name not in referenced]
    report.rule('references', problems)

    # A default-visibility variable is reached through the GOT, so the one
    # the dynamic linker binds (the program's, if it defines one) is used.
    if default_references:
        problems = []
        for name in default_references:
            reaching = [(section, kind) for section, kind, symbol in relocations if symbol == name]
            if not reaching:
                problems.append(f'no relocation reaches {name}, expected one through the GOT')
            problems += [f'symbol {name} is reached by {kind} in {section}, expected one of '
                         f'{",".join(got_relocs)} (through the GOT)'
                         for section, kind in reaching if not matches_any(f'{section}:{kind}', got_relocs)]
        report.rule('got', problems)

    # No code runs before main but what the object's entry names (the x86_64
    # search's load-time choice of version, which only reads the processor
    # and sets a flag of its own), and nothing at exit.
    problems = []
    init_array = 0
    for _, name, _ in sections:
        if re.match(r'\.init_array', name):
            init_array += elf.section_size(name)
        elif re.match(r'\.(preinit_array|fini_array|ctors|dtors)', name):
            problems.append(f'has section {name}, expected no constructors before the C library\'s '
                            f'nor destructors')
    want = args.load_time_functions * (8 if args.elf_class == 'ELF64' else 4)
    if init_array != want:
        problems.append(f'.init_array holds {init_array} bytes, expected {want} '
                        f'({args.load_time_functions} load-time functions)')
    report.rule('constructors', problems)


def property_problems(elf, features):
    found = elf.property_features()
    problems = []
    for feature in features:
        word_type, bit = FEATURES[feature]
        if not found.get(word_type, 0) & bit:
            problems.append(f'GNU property note lacks {feature} (feature bits '
                            f'{found.get(word_type, "absent")!s}), expected it set')
    return problems


def map_exports(path):
    """(name, node) for each name the version script makes global. Only plain
    names are read: a wildcard or an extern "C++" block would make the list
    something to evaluate rather than to read."""
    with open(path, encoding='utf-8') as script:
        text = re.sub(r'/\*.*?\*/', ' ', script.read(), flags=re.S)
    if '/*' in text:
        raise SystemExit(f'unterminated comment in {path}')
    exports, mode, node = set(), None, None
    for token in re.findall(r'[{};]|[^\s{};]+', text):
        if token in ('global:', 'local:'):
            mode = token[:-1]
        elif token == '}':
            mode = None
        elif token in ('{', ';'):
            pass
        elif mode == 'global':
            if token == 'extern' or re.search(r'[*?\[]', token):
                raise SystemExit(f"cannot read the exports of {path}: '{token}'")
            if node is None:
                raise SystemExit(f'{path} exports names outside a version node')
            exports.add((token, node))
        elif mode is None:
            node = token
    if not exports:
        raise SystemExit(f'no exports read from {path}')
    return sorted(exports)


def check_shared_library(elf, report, args):
    """The shared library against its reviewed ABI."""
    expected_versions = map_exports(args.map)
    expected = {name for name, _ in expected_versions}
    nodes = {node for _, node in expected_versions}
    map_name = args.map.rsplit('/', 1)[-1]
    dynamic = elf.symbols(dynamic=True)

    report.rule('header', header_problems(elf, args.elf_class, args.data, args.machine, 'DYN'))

    # Exports: the version script's list, each a weak default-visibility
    # function, each node's own absolute symbol, and nothing else.
    problems, exported = [], set()
    for symbol in dynamic:
        if symbol['ndx'] == 'UND':
            continue
        name = symbol['name']
        exported.add(name)
        description = f'{symbol["type"]} {symbol["bind"]} {symbol["vis"]}'
        if name in nodes:
            if f'{description} {symbol["ndx"]}' != 'OBJECT GLOBAL DEFAULT ABS':
                problems.append(f'version node symbol {name} is {description} {symbol["ndx"]}, '
                                f'expected OBJECT GLOBAL DEFAULT ABS')
        elif name not in expected:
            problems.append(f'symbol {name} ({description}) is exported, expected only what '
                            f'{map_name} lists')
        elif description != 'FUNC WEAK DEFAULT':
            problems.append(f'symbol {name} is exported as {description}, expected FUNC WEAK DEFAULT')
    problems += [f'symbol {name} is listed in {map_name} but not exported'
                 for name in sorted(expected | nodes) if name not in exported]
    report.rule('exports', problems)

    # Versions: each function at the default version of its node, and the
    # library defines its base (named by the SONAME) and those nodes alone.
    versioned = elf.versioned_dynamic_definitions()
    problems = []
    for name, node in expected_versions:
        if f'{name}@@{node}' not in versioned:
            found = [entry for entry in versioned if entry.split('@')[0] == name] or ['unversioned']
            problems.append(f'symbol {name} is exported as {",".join(found)}, expected {name}@@{node}')
    definitions = sorted(('base' if flags & 1 else 'node', name) for _, name, flags in elf.version_definitions())
    want = sorted([('base', args.soname)] + [('node', node) for node in nodes])
    if definitions != want:
        problems.append(f'version definitions are {definitions}, expected {want}')
    report.rule('versions', problems)

    # Internals stay inside: no _libc_ name and no strrchr at all (a
    # reference would be bound at run time to whatever the process
    # provides), and the process-wide variable is only referenced.
    problems = []
    for symbol in dynamic:
        name = symbol['name']
        if name.startswith('_libc_') or name == 'strrchr':
            problems.append(f'dynamic symbol {name} ({symbol["bind"]} {symbol["vis"]} {symbol["ndx"]}), '
                            f'expected none')
        elif name == '__progname' and symbol['ndx'] != 'UND':
            problems.append('defines __progname, which belongs to the C library; expected a reference')
        # The compiler's shared-object start file (crtbeginS.o) refers weakly
        # to the C library's __cxa_finalize, to run this object's exit
        # handlers when it is unloaded; it is no C++ runtime dependency.
        if name == '__cxa_finalize' and symbol['bind'] == 'WEAK':
            continue
        kind = runtime_helper_kind(name)
        if symbol['ndx'] == 'UND' and kind:
            problems.append(f'needs {kind} routine {name}, expected none')
    report.rule('internals', problems)

    # Nothing of libgcc or the C++ runtime copied in: where the compiler
    # makes an operation a call (hppa's atomics), the link may take the
    # routine from libgcc into the library, hidden, where only the full
    # symbol table shows it.
    all_symbols = elf.symbols()
    if not all_symbols and args.stripped:
        # A package's copy: its build tree's copy was held to the rule.
        print(f'skip [helpers] {report.subject}: stripped, no .symtab to read')
    else:
        if not all_symbols:
            problems = ['no symbol table to read: the library is stripped; expected .symtab']
        else:
            problems = [f'contains {runtime_helper_kind(s["name"])} routine {s["name"]}, expected none'
                        for s in all_symbols if s['ndx'] != 'UND' and runtime_helper_kind(s['name'])]
        report.rule('helpers', problems)

    needed, want_needed = sorted(elf.needed()), sorted(split(args.needed))
    report.rule('needed', [] if needed == want_needed else
                [f'DT_NEEDED is {" ".join(needed)!r}, expected {" ".join(want_needed)!r}'])
    soname = elf.soname()
    report.rule('soname', [] if soname == args.soname else
                [f'DT_SONAME is {soname!r}, expected {args.soname!r}'])


def check_hardening(elf, report):
    """Load-time hardening of a shared library."""
    segments = list(elf.file.iter_segments())
    relro = [s for s in segments if s['p_type'] == 'PT_GNU_RELRO']
    stack = [s for s in segments if s['p_type'] == 'PT_GNU_STACK']
    problems = []
    # Full RELRO: a read-only-after-relocation segment, with every
    # relocation done at load so that the GOT can be in it. A GOT for lazy
    # binding (.got.plt) outside that segment would stay writable.
    if not relro:
        problems.append('no PT_GNU_RELRO segment, expected one (link with -z relro)')
    else:
        got_plt = elf.file.get_section_by_name('.got.plt')
        if got_plt is not None and not any(s.section_in_segment(got_plt) for s in relro):
            problems.append('section .got.plt lies outside PT_GNU_RELRO, expected inside')
    report.rule('relro', problems)
    report.rule('bind-now', [] if elf.flags('DT_FLAGS') & 0x8 and elf.flags('DT_FLAGS_1') & 0x1 else
                [f'DT_FLAGS is {elf.flags("DT_FLAGS"):#x} and DT_FLAGS_1 {elf.flags("DT_FLAGS_1"):#x}, '
                 f'expected BIND_NOW and NOW both set (link with -z now)'])
    # A stack that may not be executed.
    if not stack:
        problems = ['no PT_GNU_STACK header: the loader\'s default stack may be executable; expected one']
    else:
        problems = ([f'PT_GNU_STACK flags are {stack[0]["p_flags"]:#x}, expected no PF_X']
                    if stack[0]['p_flags'] & 1 else [])
    report.rule('stack', problems)
    # No relocations against the text: it stays shared and never writable.
    report.rule('textrel', ['has text relocations (DT_TEXTREL or DF_TEXTREL): its code is patched '
                            'at load time; expected none'] if elf.has_text_relocations() else [])

