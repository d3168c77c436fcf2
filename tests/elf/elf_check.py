# SPDX-License-Identifier: MIT
"""The command line of the ELF reader (elf_reader.py) and its rules
(elf_rules.py): each check reports every broken rule, then exits 1; the
queries print one fact of a file.

    elf_check.py object --archive=LIB.a --member=NAME.o ...   one archive member
    elf_check.py object-file FILE ...                         the same, a plain object
    elf_check.py archive-members --archive=LIB.a --members=A.o,B.o
    elf_check.py shared-library --library=LIB.so --map=FILE ... [--stripped]
    elf_check.py hardening LIB.so
    elf_check.py calls LIB.so SYMBOL...        references each, undefined
    elf_check.py property-notes --features=IBT,SHSTK FILE|LIB.a...
    elf_check.py needed FILE                   prints DT_NEEDED, one a line
    elf_check.py interpreter FILE              prints PT_INTERP, or nothing
    elf_check.py runpath FILE                  prints DT_RPATH and DT_RUNPATH
    elf_check.py type FILE                     prints the ELF type: EXEC, DYN, REL
    elf_check.py exports FILE NAME             exit 0 if the dynamic table defines NAME
"""
import argparse
import sys

# The reader's modules are read from the source tree, which stays as it is.
sys.dont_write_bytecode = True

from elf_reader import Elf, elf_of, objects_of, read_archive
from elf_rules import (FEATURES, Report, check_hardening, check_object, check_shared_library,
                       property_problems, split)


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
        command.add_argument('--load-time-functions', type=int, default=0)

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
    shared.add_argument('--stripped', action='store_true',
                        help='the library may lack .symtab (a package\'s copy is stripped)')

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
