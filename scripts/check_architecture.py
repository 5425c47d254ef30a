#!/usr/bin/env python3
"""The house rules between areas, checked over the sources (ctest "architecture").

- no include runs from a lower area to a higher one, in the order docs/architecture.md writes down;
- no file includes another area's window header (the programs wire windows and may; the areas of one
  level of the order, such as the cash desk and the PDV, count as one);
- no window target holds an INSERT, UPDATE or DELETE statement;
- no area reaches a window by a dynamic_cast or qobject_cast of what the window registry handed out (the programs, which
  wire the windows, may; the casts still in the areas are counted per file in
  scripts/architecture-casts.txt: a file may only lower its count);
- each shared table is written by its owner only;
- every table an area's "Owns" row of docs/architecture.md names is written from that area only (the writes still
  made from elsewhere are counted per file and table in scripts/architecture-writers.txt: a count may only go down).
Tests, test helpers, benchmarks and fuzzers are outside the rules.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith('--') else os.path.join(os.path.dirname(__file__), '..'))
SKIP_DIRS = {'tests', 'testing', 'bench', 'fuzz', 'build', 'resources', 'schema', 'docs', 'scripts', 'cmake'}

# The shared tables and the folders whose code may write them; everyone else calls the owner's routine.
# The set-up tool's import of the old system copies its titles, cash book, stock and history as they stood:
# a migration of finished business, not a sale or a posting.
IMPORT = 'conf-tool/importa/'
WRITERS = {
    'contas_receber': ('finance/', IMPORT),
    'caixa': ('sales/caixa/', IMPORT),
    'caixa_modalidades': ('sales/caixa/', IMPORT),
    'nf_saida_envios': ('invoicing/transmissao/RegistroEnvios.',),
    'mdfe_envios': ('invoicing/mdfe/EmissaoMdfe.',),
    'estoque_movimentacao': ('registers/produtos/', IMPORT),
    'clientes_credito_compra': ('registers/clientes/CreditoCompra.', IMPORT),
}
# The stock posting routine, and the set-up tool's table cleanup, which resets whole tables.
STOCK_WRITERS = ('registers/produtos/', 'conf-tool/LimpezaTabelas.', IMPORT)
# A quantity change of a stock row (the products' other columns are theirs to keep).
STOCK_QUANTITY = re.compile(r'\bupdate\s+estoque\s+set\b[^;]*?(?<![\w.])estoque\s*=', re.I | re.S)


def order_of_areas():
    """The areas from lowest to highest: the line "Order of areas:" of docs/architecture.md."""
    with open(os.path.join(ROOT, 'docs', 'architecture.md'), encoding='utf-8') as f:
        for line in f:
            m = re.match(r'\s*\*\*Order of areas\*\*:?\s*(.*)', line)
            if m:
                levels = []
                for level in m.group(1).rstrip('. \n').split(';'):
                    names = [n.strip().strip('`').rstrip('/*').rstrip('/') for n in level.split(',')]
                    levels.append([n for n in names if n])
                return levels
    sys.exit('docs/architecture.md has no "**Order of areas**:" line')


LEVELS = order_of_areas()
AREAS = sorted(((name, i) for i, names in enumerate(LEVELS) for name in names), key=lambda a: -len(a[0]))


def area_of(path):
    """(area, level) of a source path: the longest area named in the order that holds it."""
    for name, level in AREAS:
        if path == name or path.startswith(name + '/'):
            return name, level
    return None, None


def is_window_path(path):
    """A source of a window target: an area's or program's `ui/` folder, the shell's screens and
    routine unit, and the main program's wiring in `app/` (its tools aside)."""
    parts = path.split('/')
    if parts[0] == 'app' and 'tools' not in parts:
        return True
    return 'ui' in parts[:-1] or parts[:2] in (['shell', 'screens'], ['shell', 'rotinas'])


def shared_window_kit(path):
    """The window kit every area builds on: the platform's windows and the shell's."""
    return path.startswith('platform/') or path.startswith('shell/')


_WINDOW_HEADERS = {}
# A window class: a Q_OBJECT, or a class over a Qt window or one of our window bases.
WINDOW_CLASS = re.compile(r'\bQ_OBJECT\b|\bclass\s+\w+\s*(?:final\s*)?:\s*public\s+(?:[\w:]*::)?'
                          r'(?:Q\w*(?:Dialog|Widget|Window)|BaseWindow|T(?:frm|Form)\w+|Janela\w*|Consulta\w*)\b')


def is_window_class_header(inc):
    """A header of a window target that declares a window class; an area's look-up
    routines and registration headers in its ui/ folder are what the others call instead."""
    if not is_window_path(inc):
        return False
    if inc not in _WINDOW_HEADERS:
        try:
            with open(os.path.join(ROOT, inc), encoding='utf-8', errors='replace') as f:
                _WINDOW_HEADERS[inc] = bool(WINDOW_CLASS.search(f.read()))
        except OSError:
            _WINDOW_HEADERS[inc] = False
    return _WINDOW_HEADERS[inc]


def sources():
    for d, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(d, ROOT)
        dirs[:] = [x for x in dirs if x not in SKIP_DIRS and not x.startswith('.') and not x.startswith('build')]
        for f in files:
            if f.endswith(('.h', '.cpp')):
                yield ('' if rel == '.' else rel + '/') + f


STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WRITE = re.compile(r'\b(insert\s+into|delete\s+from|update\s+[a-z_][a-z_0-9]*\s+set)\b', re.I)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CAST = re.compile(r'(?:dynamic|qobject)_cast<\s*([\w:]+)\s*\*\s*>\s*\(([^;]*)')


def statements(text):
    """The SQL text of a file: its string literals, adjacent ones joined as the compiler joins them."""
    out, last_end, current = [], -1, ''
    for m in STRING.finditer(text):
        between = text[last_end:m.start()] if last_end >= 0 else None
        joined = between is not None and re.fullmatch(r'(\s|\)\s*\+\s*QStringLiteral\(|\)\s*\+\s*QLatin1String\()*', between)
        if joined:
            current += m.group(1)
        else:
            if current:
                out.append(current)
            current = m.group(1)
        last_end = m.end()
    if current:
        out.append(current)
    return out


CASTS = 'scripts/architecture-casts.txt'
WRITES_ELSEWHERE = 'scripts/architecture-writers.txt'


def owned_tables():
    """The owning area's folders of each table an "Owns" row of docs/architecture.md names: the area's folder, or
    the folders its heading names as areas of their own ("`sales/caixa`, `sales/pdv`"). Returns the exact names
    and the families (`x*`: x and x_...; `x_*`: x_...); `x1..3` is x1, x2, x3. Words that are no table (the
    structure tables, "nothing") are left out."""
    exact, families = {}, []
    folders = None
    with open(os.path.join(ROOT, 'docs', 'architecture.md'), encoding='utf-8') as f:
        for line in f:
            if not line.startswith('|'):
                continue
            cells = [c.strip() for c in line.strip().strip('|').split('|')]
            head = re.findall(r'`([\w/-]+)`', cells[0].split('(')[0])
            if head and len(cells) >= 2 and cells[1] == '':
                folders = tuple(head)
            elif cells[0] == 'Owns' and folders and len(cells) > 1:
                owns = cells[1].split(';')[0]   # what follows a ";" is said of other areas' tables
                for name in re.findall(r'`([a-z_0-9.*]+)`', owns):
                    m = re.fullmatch(r'([a-z_]+)(\d)\.\.(\d)', name)
                    if m:
                        for i in range(int(m.group(2)), int(m.group(3)) + 1):
                            exact[m.group(1) + str(i)] = folders
                    elif name.endswith('*'):
                        stem = name[:-1]
                        families.append((re.compile(re.escape(stem) + (r'\w+' if stem.endswith('_') else r'(?:_\w+)?')),
                                         folders))
                    else:
                        exact[name] = folders
    return exact, families


OWNED_EXACT, OWNED_FAMILIES = owned_tables()
WRITTEN = re.compile(r'\b(?:insert\s+into|delete\s+from|update)\s+([a-z_][a-z_0-9]*)\b', re.I)


def owners_of(table):
    """The folders of the area owning `table`, None when no "Owns" row names it; a name of its own goes before a family."""
    if table in OWNED_EXACT:
        return OWNED_EXACT[table]
    for pattern, folders in OWNED_FAMILIES:
        if pattern.fullmatch(table):
            return folders
    return None


def known_counts(name):
    known = {}
    try:
        with open(os.path.join(ROOT, name), encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].split()
                if len(line) == 3:
                    known[(line[0], line[1])] = int(line[2])
    except OSError:
        pass
    return known


def known_window_casts():
    """The window casts still in the sources, per file, that the areas' look-up routines will replace."""
    known = {}
    try:
        with open(os.path.join(ROOT, CASTS), encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].split()
                if len(line) == 2:
                    known[line[0]] = int(line[1])
    except OSError:
        pass
    return known


def main():
    problems = []
    known_casts = known_window_casts()
    known_writes = known_counts(WRITES_ELSEWHERE)
    writes_elsewhere = {}
    for path in sources():
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        area, level = area_of(path)
        window = is_window_path(path)
        for inc in INCLUDE.findall(text):
            other, other_level = area_of(inc)
            if other is None:
                continue
            if level is not None and other_level > level:
                problems.append(f'{path}: includes {inc}, of {other}, which is above {area}')
            if (other_level != level and level is not None and level < len(LEVELS) - 1
                    and not shared_window_kit(inc) and is_window_class_header(inc)):
                problems.append(f'{path}: includes the window header {inc} of {other}')
        sql = statements(text)
        if window:
            for s in sql:
                m = WRITE.search(s)
                if m:
                    problems.append(f'{path}: a window target writes ("{m.group(0)}")')
        for s in sql:
            for table, owners in WRITERS.items():
                if re.search(r'\b(insert\s+into|delete\s+from|update)\s+' + table + r'\b', s, re.I) \
                        and not path.startswith(owners):
                    problems.append(f'{path}: writes {table}, whose writer is {" ".join(owners)}')
            for table in {t.lower() for t in WRITTEN.findall(s)} - set(WRITERS):
                folders = owners_of(table)
                if folders and area not in folders:
                    key = (path, table)
                    writes_elsewhere[key] = writes_elsewhere.get(key, 0) + 1
            if STOCK_QUANTITY.search(s) and not path.startswith(STOCK_WRITERS):
                problems.append(f'{path}: changes a stock quantity outside the stock posting routine')
        programs = level == len(LEVELS) - 1  # the programs wire the windows and implement the look-ups
        casts = [] if programs else [m.group(1) for m in CAST.finditer(text)
                 if re.search(r'\b(janela|janelas|instancia|nova)\b', m.group(2))
                 or re.match(r'(\w+::)*T(frm|Form)\w+$', m.group(1))]
        if len(casts) > known_casts.get(path, 0):
            problems.append(f'{path}: {len(casts)} dynamic_cast(s) of a window ({", ".join(sorted(set(casts)))}),'
                            f' {known_casts.get(path, 0)} known; call the owner\'s look-up routine instead')
        elif len(casts) < known_casts.get(path, 0):
            print(f'note: {path} is down to {len(casts)} window cast(s); lower its line in {CASTS}')
    for (path, table), n in sorted(writes_elsewhere.items()):
        known = known_writes.get((path, table), 0)
        if n > known:
            problems.append(f'{path}: writes {table} {n} time(s), {known} known; the owning area\'s routine writes it')
    for (path, table), known in sorted(known_writes.items()):
        if writes_elsewhere.get((path, table), 0) < known:
            print(f'note: {path} writes {table} {writes_elsewhere.get((path, table), 0)} time(s) now; lower its line in'
                  f' {WRITES_ELSEWHERE}')
    if '--list-writes' in sys.argv:
        for (path, table), n in sorted(writes_elsewhere.items()):
            print(f'{path} {table} {n}')
        return 0
    for p in problems:
        print(p)
    print(f'{len(problems)} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
