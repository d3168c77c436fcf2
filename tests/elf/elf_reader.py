# SPDX-License-Identifier: MIT
"""The ELF reader: the facts of a built file (an object, an archive's
members, a program or a shared library), read with pyelftools and spelled
as readelf and binutils spell them. What the facts must be is
elf_rules.py's; elf_check.py is the command line.

Relocation names are binutils' (R_SPARC_GOT13, as the ABI facts spell them):
the C library's <elf.h> names every machine's, pyelftools' tables and a few
entries here correct the ones binutils names otherwise.
"""
import io
import re
import struct

from elftools.elf import enums
from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerDefSection, GNUVerSymSection
from elftools.elf.relocation import RelocationSection
from elftools.elf.sections import SymbolTableSection

# The machine as readelf names it (the ABI entries' ABI_MACHINE): its e_machine
# and the prefix of its relocation names in <elf.h> (ABI_ELF_MACHINE,
# ABI_RELOC_PREFIX, or ABI_MACHINE_SUBSETS for a machine an ABI's files may
# also be marked as).
# BEGIN generated: elf-machines
MACHINES = {
    'AArch64': (183, 'R_AARCH64_'),
    'Alpha': (36902, 'R_ALPHA_'),
    'ARM': (40, 'R_ARM_'),
    'HPPA': (15, 'R_PARISC_'),
    'Intel 80386': (3, 'R_386_'),
    'MC68000': (4, 'R_68K_'),
    'MIPS R3000': (8, 'R_MIPS_'),
    'PowerPC': (20, 'R_PPC_'),
    'PowerPC64': (21, 'R_PPC64_'),
    'RISC-V': (243, 'R_RISCV_'),
    'IBM S/390': (22, 'R_390_'),
    'Renesas / SuperH SH': (42, 'R_SH_'),
    'Sparc v8+': (18, 'R_SPARC_'),
    'Sparc': (2, 'R_SPARC_'),
    'Sparc v9': (43, 'R_SPARC_'),
    'Advanced Micro Devices X86-64': (62, 'R_X86_64_'),
}
# END generated: elf-machines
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
GRP_COMDAT = 1

# GNU property notes.
NT_GNU_PROPERTY_TYPE_0 = 5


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

    # --- Header, spelled as readelf spells it.
    def header(self):
        return {
            'Class': f'ELF{self.file.elfclass}',
            'Data': 'big endian' if not self.file.little_endian else 'little endian',
            'Machine': MACHINE_NAMES.get(self.machine, f'e_machine {self.machine}'),
            'Type': self.file.header['e_type'].replace('ET_', ''),
        }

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

    def section_size(self, name):
        return sum(section['sh_size'] for section in self.file.iter_sections()
                   if section.name == name)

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

