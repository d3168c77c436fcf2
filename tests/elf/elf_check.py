# SPDX-License-Identifier: MIT
"""The ELF facts of the built files, read with pyelftools, and the rules the
checks hold them to. Every check reports each broken rule, naming the file,
the symbol or field, what it found and what it expected, then exits 1.

    elf_check.py object --archive=LIB.a --member=NAME.o ...   one archive member
    elf_check.py object-file FILE ...                         the same, a plain object
    elf_check.py archive-members --archive=LIB.a --members=A.o,B.o
    elf_check.py shared-library --library=LIB.so --map=FILE ...
    elf_check.py hardening LIB.so
    elf_check.py calls LIB.so SYMBOL...        references each, undefined
    elf_check.py property-notes --features=IBT,SHSTK FILE|LIB.a...
    elf_check.py needed FILE                   prints DT_NEEDED, one a line
    elf_check.py interpreter FILE              prints PT_INTERP, or nothing
    elf_check.py runpath FILE                  prints DT_RPATH and DT_RUNPATH
    elf_check.py type FILE                     prints the ELF type: EXEC, DYN, REL
    elf_check.py exports FILE NAME             exit 0 if the dynamic table defines NAME

Relocation names are binutils' (R_SPARC_GOT13, as the ABI facts spell them):
the C library's <elf.h> names every machine's, pyelftools' tables and a few
entries here correct the ones binutils names otherwise.
"""
import argparse
import fnmatch
import io
import re
import struct
import sys

from elftools.elf import enums
from elftools.elf.constants import SH_FLAGS
from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerDefSection, GNUVerSymSection
from elftools.elf.relocation import RelocationSection
from elftools.elf.sections import SymbolTableSection

# The machine as readelf names it (the ABI facts' ABI_MACHINE): its e_machine
# and the prefix of its relocation names in <elf.h>.
MACHINES = {
    'Advanced Micro Devices X86-64': (62, 'R_X86_64_'),
    'Intel 80386': (3, 'R_386_'),
    'AArch64': (183, 'R_AARCH64_'),
    'ARM': (40, 'R_ARM_'),
    'Sparc v9': (43, 'R_SPARC_'),
    'Sparc v8+': (18, 'R_SPARC_'),
    'Sparc': (2, 'R_SPARC_'),
    'PowerPC': (20, 'R_PPC_'),
    'PowerPC64': (21, 'R_PPC64_'),
    'IBM S/390': (22, 'R_390_'),
    'RISC-V': (243, 'R_RISCV_'),
    'MC68000': (4, 'R_68K_'),
    'MIPS R3000': (8, 'R_MIPS_'),
    'HPPA': (15, 'R_PARISC_'),
    'Alpha': (0x9026, 'R_ALPHA_'),
    'Renesas / SuperH SH': (42, 'R_SH_'),
}
MACHINE_NAMES = {number: name for name, (number, _) in MACHINES.items()}
PYELFTOOLS_RELOCATIONS = {62: 'ENUM_RELOC_TYPE_x64', 3: 'ENUM_RELOC_TYPE_i386',
                          183: 'ENUM_RELOC_TYPE_AARCH64', 40: 'ENUM_RELOC_TYPE_ARM',
                          8: 'ENUM_RELOC_TYPE_MIPS', 21: 'ENUM_RELOC_TYPE_PPC64'}
# Where <elf.h> keeps another name than binutils (HP's for PA-RISC).
BINUTILS_RELOCATIONS = {15: {34: 'R_PARISC_DLTIND21L', 38: 'R_PARISC_DLTIND14R',
                             39: 'R_PARISC_DLTIND14F'}}
ELF_H = '/usr/include/elf.h'
STT_SPARC_REGISTER = 13
SPARC_MACHINES = (2, 18, 43)
# The machines a file of the ABI's machine may also be marked as: GNU as
# marks a 32-bit SPARC object v8+ only once it assembles a V9 instruction,
# so V8 code of the same ABI (Clang's string search) is marked plain SPARC.
MACHINE_SUBSETS = {'Sparc v8+': ('Sparc',)}
GRP_COMDAT = 1

# GNU property notes: the feature words and their bits.
NT_GNU_PROPERTY_TYPE_0 = 5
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


def relocation_names(machine, _cache={}):
    """Relocation numbers to names for one machine: <elf.h>'s, then where
    they differ binutils' (pyelftools' tables and BINUTILS_RELOCATIONS)."""
    if machine in _cache:
        return _cache[machine]
    names, values = {}, {}
    pattern = re.compile(r'#define\s+(' + re.escape(MACHINES[MACHINE_NAMES[machine]][1]) + r'\w+)\s+(\w+)')
    with open(ELF_H, encoding='utf-8') as header:
        for line in header:
            match = pattern.match(line)
            if not match:
                continue
            name, value = match.groups()
            value = values.get(value, value)
            if isinstance(value, str):
                try:
                    value = int(value, 0)
                except ValueError:
                    continue
            values[name] = value
            if not name.endswith('_NUM'):
                names.setdefault(value, name)
    table = PYELFTOOLS_RELOCATIONS.get(machine)
    if table is not None:
        names.update((value, name) for name, value in getattr(enums, table).items()
                     if isinstance(value, int) and not name.endswith('_NUM'))
    names.update(BINUTILS_RELOCATIONS.get(machine, {}))
    _cache[machine] = names
    return names


def read_archive(path):
    """The members of an ar archive, in order, as (name, bytes)."""
    with open(path, 'rb') as archive:
        data = archive.read()
    if not data.startswith(b'!<arch>\n'):
        raise SystemExit(f'{path}: not an ar archive')
    members, long_names, offset = [], b'', 8
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        name = header[:16].decode().rstrip()
        size = int(header[48:58].decode())
        body = data[offset + 60:offset + 60 + size]
        offset += 60 + size + (size & 1)
        if name == '//':
            long_names = body
        elif name in ('/', '/SYM64/'):
            continue
        elif name.startswith('/'):
            start = int(name[1:])
            name = long_names[start:long_names.index(b'/\n', start)].decode()
            members.append((name, body))
        else:
            members.append((name.rstrip('/'), body))
    return members


class Elf:
    """One ELF file and the tables the checks read from it."""

    def __init__(self, path, data=None):
        self.path = path
        self.file = ELFFile(io.BytesIO(data) if data is not None else open(path, 'rb'))
        raw = self.file.stream
        raw.seek(18)
        order = '<' if self.file.little_endian else '>'
        self.machine = struct.unpack(order + 'H', raw.read(2))[0]
        self.order = order

    # --- Header.
    def header_problems(self, elf_class, data, machine, elf_type):
        found = {
            'Class': f'ELF{self.file.elfclass}',
            'Data': 'big endian' if not self.file.little_endian else 'little endian',
            'Machine': MACHINE_NAMES.get(self.machine, f'e_machine {self.machine}'),
            'Type': self.file.header['e_type'].replace('ET_', ''),
        }
        expected = {'Class': elf_class, 'Data': data, 'Machine': machine, 'Type': elf_type}
        if found['Machine'] in MACHINE_SUBSETS.get(machine, ()):
            found['Machine'] = machine
        return [f'header field {field} is {found[field]!r}, expected {expected[field]!r}'
                for field in found if found[field] != expected[field]]

    # --- Symbols: dicts with name, type, bind, vis, ndx, value, index.
    def symbols(self, dynamic=False):
        table = self.file.get_section_by_name('.dynsym' if dynamic else '.symtab')
        if not isinstance(table, SymbolTableSection):
            return []
        result = []
        for index, symbol in enumerate(table.iter_symbols()):
            kind = symbol['st_info']['type']
            if kind in ('STT_FILE', 'STT_SECTION') or not symbol.name:
                continue
            # SPARC's register symbols only declare which global registers
            # the code uses.
            if self.machine in SPARC_MACHINES and kind == STT_SPARC_REGISTER:
                continue
            ndx = symbol['st_shndx']
            result.append({
                # A linked file's full table spells versions into the names
                # (name@@NODE); the dynamic table keeps them apart.
                'name': symbol.name.split('@')[0], 'index': index,
                'type': word(kind, 'STT_', {'GNU_IFUNC': 'IFUNC', 'LOOS': 'IFUNC'}),
                'bind': word(symbol['st_info']['bind'], 'STB_', {'GNU_UNIQUE': 'UNIQUE'}),
                'vis': word(symbol['st_other']['visibility'], 'STV_'),
                'ndx': {'SHN_UNDEF': 'UND', 'SHN_ABS': 'ABS', 'SHN_COMMON': 'COM'}.get(ndx, ndx),
                'value': symbol['st_value'],
            })
        return result

    def versioned_dynamic_definitions(self):
        """Defined dynamic symbols as NAME@@NODE (default) or NAME@NODE."""
        versym = next((s for s in self.file.iter_sections() if isinstance(s, GNUVerSymSection)), None)
        nodes = {index: (name, flags) for index, name, flags in self.version_definitions()}
        result = []
        for symbol in self.symbols(dynamic=True):
            if symbol['ndx'] == 'UND':
                continue
            name = symbol['name']
            if versym is not None:
                ndx = versym.get_symbol(symbol['index'])['ndx']
                if isinstance(ndx, int):
                    node = nodes.get(ndx & 0x7fff)
                    if node and not node[1] & 1:
                        name += ('@' if ndx & 0x8000 else '@@') + node[0]
            result.append(name)
        return result

    def version_definitions(self):
        """(index, name, flags) of each version this file defines."""
        section = next((s for s in self.file.iter_sections() if isinstance(s, GNUVerDefSection)), None)
        if section is None:
            return []
        return [(verdef['vd_ndx'], next(auxiliaries).name, verdef['vd_flags'])
                for verdef, auxiliaries in section.iter_versions()]

    # --- Relocations: (section, type name, symbol name or '-').
    def relocations(self):
        names = relocation_names(self.machine) if self.machine in MACHINE_NAMES else {}
        result = []
        for section in self.file.iter_sections():
            if not isinstance(section, RelocationSection):
                continue
            table = self.file.get_section(section['sh_link'])
            for relocation in section.iter_relocations():
                kind = relocation['r_info_type']
                symbol = relocation['r_info_sym']
                name = '-'
                if symbol and isinstance(table, SymbolTableSection):
                    entry = table.get_symbol(symbol)
                    name = entry.name or '-'
                    if entry['st_info']['type'] == 'STT_SECTION':
                        name = self.file.get_section(entry['st_shndx']).name \
                            if isinstance(entry['st_shndx'], int) else '-'
                result.append((section.name, names.get(kind, f'type {kind}'), name))
        return result

    def sections(self):
        """(index, name, flags) of every section but the null one."""
        return [(index, section.name, section['sh_flags'])
                for index, section in enumerate(self.file.iter_sections()) if index]

    def comdat_members(self):
        members = set()
        for section in self.file.iter_sections():
            if section['sh_type'] != 'SHT_GROUP':
                continue
            words = struct.unpack(f'{self.order}{section.data_size // 4}I', section.data())
            if words and words[0] & GRP_COMDAT:
                members.update(words[1:])
        return members

    # --- Dynamic section.
    def dynamic_tags(self):
        section = next((s for s in self.file.iter_sections() if isinstance(s, DynamicSection)), None)
        return list(section.iter_tags()) if section is not None else []

    def needed(self):
        """DT_NEEDED, in order: the one place they are read."""
        return [tag.needed for tag in self.dynamic_tags() if tag.entry.d_tag == 'DT_NEEDED']

    def soname(self):
        return next((tag.soname for tag in self.dynamic_tags() if tag.entry.d_tag == 'DT_SONAME'), None)

    def runpaths(self):
        return [getattr(tag, 'rpath', None) or getattr(tag, 'runpath', None)
                for tag in self.dynamic_tags() if tag.entry.d_tag in ('DT_RPATH', 'DT_RUNPATH')]

    def has_text_relocations(self):
        """DT_TEXTREL, or the TEXTREL flag in DT_FLAGS: the one place they are read."""
        for tag in self.dynamic_tags():
            if tag.entry.d_tag == 'DT_TEXTREL':
                return True
            if tag.entry.d_tag == 'DT_FLAGS' and tag.entry.d_val & 0x4:
                return True
        return False

    def flags(self, tag_name):
        return next((tag.entry.d_val for tag in self.dynamic_tags() if tag.entry.d_tag == tag_name), 0)

    def interpreter(self):
        for segment in self.file.iter_segments():
            if segment['p_type'] == 'PT_INTERP':
                return segment.get_interp_name()
        return None

    # --- GNU property notes: feature word type -> bits.
    def property_features(self):
        found = {}
        section = self.file.get_section_by_name('.note.gnu.property')
        if section is None:
            return found
        data, offset = section.data(), 0
        align = 8 if self.file.elfclass == 64 else 4

        def aligned(at):
            return (at + align - 1) // align * align
        while offset + 12 <= len(data):
            namesz, descsz, kind = struct.unpack_from(self.order + '3I', data, offset)
            name = data[offset + 12:offset + 12 + namesz]
            desc = aligned(offset + 12 + namesz)
            if kind == NT_GNU_PROPERTY_TYPE_0 and name == b'GNU\0':
                at = desc
                while at + 8 <= desc + descsz:
                    pr_type, pr_size = struct.unpack_from(self.order + '2I', data, at)
                    if pr_size >= 4:
                        found[pr_type] = struct.unpack_from(self.order + 'I', data, at + 8)[0]
                    at = aligned(at + 8 + pr_size)
            offset = aligned(desc + descsz)
        return found


def word(value, prefix, renames=None):
    if isinstance(value, int):
        return str(value)
    value = value[len(prefix):] if value.startswith(prefix) else value
    return (renames or {}).get(value, value)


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
    report.rule('header', elf.header_problems(args.elf_class, args.data, args.machine, 'REL'))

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

    # No code runs before main: nothing registered to run at load or exit.
    report.rule('constructors', [
        f'has section {name}, expected no constructors or destructors' for _, name, _ in sections
        if re.match(r'\.(init_array|preinit_array|fini_array|ctors|dtors)', name)])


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

    report.rule('header', elf.header_problems(args.elf_class, args.data, args.machine, 'DYN'))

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


def elf_of(path):
    try:
        return Elf(path)
    except Exception as error:  # pyelftools raises several kinds on a bad file
        raise SystemExit(f'FAIL {path}: not a readable ELF file ({error})')


def objects_of(path):
    """An object file, or every member of an archive, as Elf."""
    with open(path, 'rb') as probe:
        is_archive = probe.read(8) == b'!<arch>\n'
    if not is_archive:
        return [elf_of(path)]
    return [Elf(f'{path}({name})', body) for name, body in read_archive(path)]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    commands = parser.add_subparsers(dest='command', required=True)

    def object_options(command):
        command.add_argument('--class', dest='elf_class', required=True)
        command.add_argument('--data', required=True)
        command.add_argument('--machine', required=True)
        command.add_argument('--defines', required=True)
        command.add_argument('--references', default='')
        command.add_argument('--may-reference', default='')
        command.add_argument('--pic-code-relocs', required=True)
        command.add_argument('--got-relocs', required=True)
        command.add_argument('--pc-thunks', default='')
        command.add_argument('--linker-defined', default='')
        command.add_argument('--pic-paired-relocs', default='')
        command.add_argument('--small-got-relocs', default='')

    member = commands.add_parser('object')
    member.add_argument('--archive', required=True)
    member.add_argument('--member', required=True)
    object_options(member)
    plain = commands.add_parser('object-file')
    plain.add_argument('file')
    object_options(plain)

    members = commands.add_parser('archive-members')
    members.add_argument('--archive', required=True)
    members.add_argument('--members', required=True)

    shared = commands.add_parser('shared-library')
    for option in ('--library', '--map', '--data', '--machine', '--soname', '--needed'):
        shared.add_argument(option, required=True)
    shared.add_argument('--class', dest='elf_class', required=True)

    commands.add_parser('hardening').add_argument('library')
    calls = commands.add_parser('calls')
    calls.add_argument('library')
    calls.add_argument('symbols', nargs='*')
    notes = commands.add_parser('property-notes')
    notes.add_argument('--features', required=True)
    notes.add_argument('files', nargs='+')
    for name in ('needed', 'interpreter', 'runpath', 'type'):
        commands.add_parser(name).add_argument('file')
    exports = commands.add_parser('exports')
    exports.add_argument('file')
    exports.add_argument('name')

    args = parser.parse_args(argv)

    if args.command == 'object':
        found = [body for name, body in read_archive(args.archive) if name == args.member]
        if len(found) != 1:
            print(f'FAIL [member] {args.archive}: holds {len(found)} members named {args.member}, '
                  f'expected one')
            return 1
        report = Report(args.member)
        check_object(Elf(f'{args.archive}({args.member})', found[0]), report, args)
        return report.finish()
    if args.command == 'object-file':
        report = Report(args.file)
        check_object(elf_of(args.file), report, args)
        return report.finish()
    if args.command == 'archive-members':
        actual = sorted(name for name, _ in read_archive(args.archive))
        expected = sorted(split(args.members))
        if actual != expected:
            print(f'FAIL [members] {args.archive}: holds {" ".join(actual)}, expected {" ".join(expected)}')
            return 1
        print(f'ok   [members] {" ".join(actual)}')
        return 0
    if args.command == 'shared-library':
        report = Report(args.library.rsplit('/', 1)[-1])
        check_shared_library(elf_of(args.library), report, args)
        return report.finish()
    if args.command == 'hardening':
        report = Report(args.library)
        check_hardening(elf_of(args.library), report)
        return report.finish()
    if args.command == 'calls':
        # The library's calls of each symbol, bound to the C library at load.
        report = Report(args.library)
        undefined = {s['name'] for s in elf_of(args.library).symbols(dynamic=True) if s['ndx'] == 'UND'}
        report.rule('calls', [f'symbol {name} is not referenced, expected an undefined reference'
                              for name in args.symbols if name not in undefined])
        return report.finish()
    if args.command == 'property-notes':
        features = split(args.features)
        unknown = [feature for feature in features if feature not in FEATURES]
        if unknown:
            print(f'unknown property features {",".join(unknown)}; known: {",".join(FEATURES)}')
            return 2
        failures = 0
        for path in args.files:
            for elf in objects_of(path):
                report = Report(elf.path)
                report.rule('property-notes', property_problems(elf, features), name_subject=True)
                failures += report.failures
        return 1 if failures else 0
    elf = elf_of(args.file)
    if args.command == 'needed':
        print('\n'.join(elf.needed()))
    elif args.command == 'interpreter':
        print(elf.interpreter() or '')
    elif args.command == 'runpath':
        print('\n'.join(elf.runpaths()))
    elif args.command == 'type':
        print(elf.file.header['e_type'].replace('ET_', ''))
    elif args.command == 'exports':
        return 0 if any(s['name'] == args.name and s['ndx'] != 'UND'
                        for s in elf.symbols(dynamic=True)) else 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
