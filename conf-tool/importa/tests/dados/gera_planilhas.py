#!/usr/bin/env python3
"""Writes the spreadsheet fixtures of the import tests: the same product sheet and tax sheet as .xlsx
(zipped XML) and as .xls (binary workbook in a compound file). Run from this folder; the files are
committed, so the tests need nothing of this."""
import struct
import zipfile

# Cells: str is a text cell, int/float a number cell, None an empty cell.
PRODUTOS = [
    # the titles row holds a product-like row: it must never be imported
    ["P000", "TITULOS", "", 1, 1, 1, 1, "TITULOS", "060", "00000000", "TITULOS"],
    ["P001", "PARAFUSO 6MM", "MOTOR", 1.5, 100, 3, 10, "FIXACAO", "060", "73181500", "CIS"],
    ["P002", "PORCA SEXTAVADA", None, 0.25, 80, 0.45, 0, "FIXACAO", "000", "73181600", "CIS"],
    ["P001", "REPETIDO", "", 9, 9, 9, 9, "FERRAMENTAS", "060", "73181500", "VONDER"],
    ["EXISTE", "JA CADASTRADO", "", 9, 9, 9, 9, "GRUPO NOVO", "060", "73181500", "MARCA NOVA"],
    [None, None, None, None, None, None, None, None, None, None, None],
    ["  P003  ", " ALICATE ", "BANCADA", "1.234,56", "50", "1851,84", "2,5", "FERRAMENTAS", "0", 84672999, "VONDER"],
]

NCM = [
    ["NCM", "DESCRICAO", "SAIDA", "SAIDA 4", "SAIDA 7", "SAIDA 12", "OBS", "CEST"],
    ["73181500", "PARAFUSOS", "12,5%", 4, "7%", "12", "", "0100100"],
    ["73181600", "PORCAS", "18", "4", "7", "12", "", ""],
    ["99999999", "SEM CLASSIFICACAO", "1", "1", "1", "1", "", "0100100"],
    ["84672999", "TAMBEM SEM CLASSIFICACAO", "1", "1", "1", "1", "", "0100100"],
]


def coluna(i):
    s = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(65 + r) + s
    return s


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def xlsx(nome, linhas):
    textos = []
    corpo = []
    for r, linha in enumerate(linhas, 1):
        cels = []
        for c, v in enumerate(linha):
            ref = f"{coluna(c)}{r}"
            if v is None:
                continue
            if isinstance(v, str):
                if c == 1 and r == 2:  # one inline string, as some writers store them
                    cels.append(f'<c r="{ref}" t="inlineStr"><is><t xml:space="preserve">{esc(v)}</t></is></c>')
                else:
                    textos.append(v)
                    cels.append(f'<c r="{ref}" t="s"><v>{len(textos) - 1}</v></c>')
            else:
                cels.append(f'<c r="{ref}"><v>{v!r}</v></c>')
        corpo.append(f'<row r="{r}">{"".join(cels)}</row>')
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rns = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(nome, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/plan2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/worksheets/plan1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels",
                   f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        # The first sheet is not the first part: the reader must follow the workbook's order.
        z.writestr("xl/workbook.xml",
                   f'<?xml version="1.0" encoding="UTF-8"?><workbook {ns} {rns}><sheets>'
                   '<sheet name="Planilha1" sheetId="1" r:id="rId7"/><sheet name="Outra" sheetId="2" r:id="rId3"/>'
                   '</sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId3" Type="{rel}/worksheet" Target="worksheets/plan1.xml"/>'
                   f'<Relationship Id="rId7" Type="{rel}/worksheet" Target="/xl/worksheets/plan2.xml"/>'
                   f'<Relationship Id="rId9" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        z.writestr("xl/worksheets/plan2.xml",
                   f'<?xml version="1.0" encoding="UTF-8"?><worksheet {ns}><sheetData>{"".join(corpo)}</sheetData></worksheet>')
        z.writestr("xl/worksheets/plan1.xml",
                   f'<?xml version="1.0" encoding="UTF-8"?><worksheet {ns}><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>NAO</t></is></c></row></sheetData></worksheet>')
        si = "".join(f'<si><t xml:space="preserve">{esc(t)}</t></si>' for t in textos)
        z.writestr("xl/sharedStrings.xml",
                   f'<?xml version="1.0" encoding="UTF-8"?><sst {ns} count="{len(textos)}" uniqueCount="{len(textos)}">{si}</sst>')


def rec(tipo, dados=b""):
    return struct.pack("<HH", tipo, len(dados)) + dados


def bof(dt):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))


def xls(nome, linhas):
    textos = []
    celulas = []
    for r, linha in enumerate(linhas):
        for c, v in enumerate(linha):
            if v is None or v == "":  # the binary format keeps no empty text cells
                continue
            if isinstance(v, str):
                textos.append(v)
                celulas.append(rec(0x00FD, struct.pack("<HHHI", r, c, 16, len(textos) - 1)))
            else:
                celulas.append(rec(0x0203, struct.pack("<HHHd", r, c, 16, float(v))))
    fonte = rec(0x0031, struct.pack("<HHHHHBBBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0, 5, 0) + b"Arial")
    xfs = b"".join(rec(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5 if i < 16 else 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))
                   for i in range(17))
    sst = struct.pack("<II", len(textos), len(textos))
    for t in textos:
        u = t.encode("utf-16-le")
        sst += struct.pack("<HB", len(t), 1) + u
    nome_planilha = "Planilha1"
    # The stream is padded past the small-stream limit so it lives in plain sectors.
    enchimento = rec(0x00EB, b"\0" * 4096)
    antes = bof(0x0005) + rec(0x0042, struct.pack("<H", 0x04B0)) + fonte * 5 + xfs + enchimento
    tamanho_bs = 4 + 8 + len(nome_planilha)
    depois = rec(0x00FC, sst) + rec(0x000A)
    pos = len(antes) + tamanho_bs + len(depois)
    bs = rec(0x0085, struct.pack("<IHBB", pos, 0, len(nome_planilha), 0) + nome_planilha.encode("latin-1"))
    largura = max(len(l) for l in linhas)
    planilha = (bof(0x0010) + rec(0x0200, struct.pack("<IIHHH", 0, len(linhas), 0, largura, 0))
                + b"".join(celulas) + rec(0x000A))
    stream = antes + bs + depois + planilha
    assert len(stream) >= 4096

    setor = 512
    n_stream = (len(stream) + setor - 1) // setor
    dados_stream = stream + b"\0" * (n_stream * setor - len(stream))
    dir_setor = 1 + n_stream
    fat = [0xFFFFFFFD] + [i + 2 for i in range(n_stream - 1)] + [0xFFFFFFFE] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    assert len(fat) == 128

    def entrada(nome, tipo, filho, inicio, tamanho):
        n = nome.encode("utf-16-le") + b"\0\0" if nome else b""
        return (n + b"\0" * (64 - len(n)) + struct.pack("<HBBIII", len(n), tipo, 1, 0xFFFFFFFF, 0xFFFFFFFF, filho)
                + b"\0" * 16 + struct.pack("<I", 0) + b"\0" * 16 + struct.pack("<IQ", inicio, tamanho))

    diretorio = (entrada("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entrada("Workbook", 2, 0xFFFFFFFF, 1, len(stream))
                 + entrada("", 0, 0xFFFFFFFF, 0, 0) * 2)
    cab = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
           + struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
           + struct.pack("<IIIIIIIII", 0, 1, dir_setor, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
           + struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108)
    assert len(cab) == 512
    with open(nome, "wb") as f:
        f.write(cab + struct.pack("<128I", *fat) + dados_stream + diretorio)


if __name__ == "__main__":
    xlsx("produtos.xlsx", PRODUTOS)
    xls("produtos.xls", PRODUTOS)
    xlsx("ncm.xlsx", NCM)
    xls("ncm.xls", NCM)
