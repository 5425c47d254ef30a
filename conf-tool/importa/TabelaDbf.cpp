/*
 * Reading a dBase table takes two stages. converteDbf checks the raw .dbf and .dbt bytes and
 * writes plain text records: the code page, the field descriptions, then one record per row not
 * marked deleted. dosRegistros reads the first two back and notes where each row starts; linha
 * later loads one row at a time and turns its texts into values. abre has executaLeitor fill a
 * temporary file for the second stage, while le calls converteDbf on memory buffers. The two
 * stages share only that record layout, so a change to one side needs the same change on the
 * other.
 */
#include "conf-tool/importa/TabelaDbf.h"

#include "platform/decimal/Decimal.h"

#include "conf-tool/importa/LinhasLidas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cstdint>

namespace kiv::conf_tool::importa {

namespace {

// The upper halves of the three code pages the old system's files are written in.
constexpr std::array<char16_t, 128> kDos437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
// Tables are indexed by the byte minus 0x80. The choice of page matters for accented letters: byte
// 0xC6 is entry 70, which is 0x00E3 (ã) here but the box-drawing character 0x255E in page 437.
constexpr std::array<char16_t, 128> kDos850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};
// Windows-1252 differs from Unicode's first 256 code points only in bytes 0x80 to 0x9F, so 32
// entries are enough. 0xFFFD marks bytes the page leaves unassigned.
constexpr std::array<char16_t, 32> kWindows1252Controles = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char16_t caractere(unsigned char b, PaginaCodigo pagina) {
    if (b < 0x80)
        return b;
    switch (pagina) {
    case PaginaCodigo::Dos437: return kDos437[b - 0x80];
    case PaginaCodigo::Dos850: return kDos850[b - 0x80];
    case PaginaCodigo::Windows1252: return b < 0xA0 ? kWindows1252Controles[b - 0x80] : char16_t(b);
    }
    // Reached only when pagina holds a value that no case names.
    return 0xFFFD;
}

// The header's language byte; files that leave it 0 were written by the DOS program in page 850.
PaginaCodigo paginaDoCabecalho(unsigned char idioma) {
    switch (idioma) {
    case 0x01: return PaginaCodigo::Dos437;
    case 0x03:
    case 0x57:
    case 0x58:
    case 0x59: return PaginaCodigo::Windows1252;
    // Every other unlisted byte also lands here, so an unknown language byte does not stop the
    // read.
    default: return PaginaCodigo::Dos850;
    }
}

// The top byte is widened to quint32 before the shift, because 0x80 or more shifted by 24 would
// not fit in a signed int.
quint32 le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24); }
quint16 le16(const unsigned char* p) { return quint16(p[0] | (p[1] << 8)); }

// Cuts both spaces and NULs, since either may pad a fixed-width field. Leading blanks stay, as
// they may be part of the text.
QString semBrancosAoFim(QString s) {
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    s.truncate(n);
    return s;
}

// Compares names without regard to case, so CLIENTES.DBF is found even on a file system that tells
// cases apart. The first match in the listing wins, and an empty string means there is none.
QString arquivoNaPasta(const QString& pasta, const QString& nome) {
    const QString alvo = nome.toLower();
    const QDir dir(pasta);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.toLower() == alvo)
            return dir.filePath(f);
    return {};
}

// A memo: dBase III keeps it in 512-byte blocks ending at 0x1A; dBase IV ("0x8B" tables) states its block
// size in the memo file's header and each memo's length in its first block. The block number is checked
// against the file's size before it is multiplied, and a memo is read in pieces up to a bound.
constexpr qint64 kMaxMemo = 16 * 1024 * 1024;

QString memo(QIODevice* dbt, qint64 bloco, qint64 tamBloco, bool dbase4, PaginaCodigo pagina, const QString& tabela) {
    // Block 0 is how a row says it has no memo, so this returns before dbt is looked at, and dbt
    // may then be null.
    if (bloco <= 0)
        return {};
    // A null dbt counts as size 0. Any positive block then fails the next test, which throws
    // before dbt is dereferenced.
    const qint64 tamanho = dbt ? dbt->size() : 0;
    // With 512-byte blocks a 2048-byte file holds blocks 0 to 3, so block 4 throws. Dividing the
    // size, instead of multiplying the block number first, keeps a huge number from overflowing.
    if (bloco >= tamanho / tamBloco || !dbt->seek(bloco * tamBloco))
        throw ErroDbf(QStringLiteral("O arquivo de memorandos de %1 está incompleto: falta o bloco %2.")
                          .arg(tabela)
                          .arg(bloco));
    const qint64 resta = tamanho - bloco * tamBloco;
    QByteArray primeiro = dbt->read(std::min<qint64>(resta, tamBloco));
    const auto* p = reinterpret_cast<const unsigned char*>(primeiro.constData());
    if (dbase4 && primeiro.size() >= 8 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        // The stated length includes the 8 bytes of this block header: a total of 20 means 12
        // bytes of text. A total under 8 would give a negative length, hence the check below.
        const qint64 total = le32(p + 4);
        if (total < 8 || total > resta || total - 8 > kMaxMemo)
            throw ErroDbf(QStringLiteral("O arquivo de memorandos de %1 está incompleto no bloco %2.")
                              .arg(tabela)
                              .arg(bloco));
        // mid gives only what the first block holds, and the device already stands just past that
        // block. With 512-byte blocks and a total of 1000, this yields 504 bytes and the next read
        // fetches the other 488.
        QByteArray texto = primeiro.mid(8, total - 8);
        if (texto.size() < total - 8)
            texto += dbt->read(total - 8 - texto.size());
        if (texto.size() != total - 8)
            throw ErroDbf(QStringLiteral("O arquivo de memorandos de %1 está incompleto no bloco %2.").arg(tabela).arg(bloco));
        return semBrancosAoFim(decodifica(texto.constData(), int(texto.size()), pagina));
    }
    // dBase III memos, and dBase IV blocks without the signature, carry no length, so the text
    // runs until the first 0x1A.
    QByteArray texto = primeiro;
    for (;;) {
        const qsizetype fim = texto.indexOf('\x1A');
        if (fim >= 0) {
            texto.truncate(fim);
            break;
        }
        // Tested only after the search for the end mark, so it stops a memo whose end has not
        // turned up within the bound.
        if (texto.size() > kMaxMemo)
            throw ErroDbf(QStringLiteral("O memorando do bloco %1 de %2 passa de %3 MB.").arg(bloco).arg(tabela).arg(kMaxMemo >> 20));
        const QByteArray mais = dbt->read(64 * 1024);
        // The file may end without a 0x1A; what has been read up to there is the memo.
        if (mais.isEmpty())
            break;
        texto += mais;
    }
    return semBrancosAoFim(decodifica(texto.constData(), int(texto.size()), pagina));
}

// Each field's text as the reader hands it on: numbers, dates and logicals as they stand (blanks cut),
// texts and memos decoded.
QString textoDoCampo(const CampoDbf& c, const char* p, QIODevice* dbt, qint64 tamBloco, bool dbase4, PaginaCodigo pagina,
                     const QString& nome) {
    switch (c.tipo) {
    case 'N':
    case 'F':
    case 'D':
    case 'L': return QString::fromLatin1(QByteArray(p, c.tamanho).trimmed());
    case 'M': {
        const QByteArray bruto = QByteArray(p, c.tamanho).trimmed();
        bool ok = false;
        // A blank or non-numeric block number leaves ok false, which becomes block 0 and so an
        // empty memo.
        const qint64 bloco = bruto.isEmpty() ? 0 : bruto.toLongLong(&ok);
        return memo(dbt, ok ? bloco : 0, tamBloco, dbase4, pagina, nome);
    }
    // Type C and any type not listed above are treated as text.
    default: return semBrancosAoFim(decodifica(p, c.tamanho, pagina));
    }
}

// A field's text back to its value.
QVariant valorDoTexto(char tipo, const QString& texto) {
    switch (tipo) {
    case 'N':
    case 'F':
        if (texto.isEmpty())
            return {};
        // The decimal mark is fixed as a point, so the result does not depend on the user's
        // locale.
        if (auto d = platform::Decimal::tryParse(texto, QLatin1Char('.')))
            return QVariant::fromValue(*d);
        return texto;   // kept as it stands so the routine that needs a number refuses the row
    case 'D': {
        if (texto.isEmpty() || texto == u"00000000")
            return {};
        const QDate d = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
        // A date that does not exist, such as 20240230, stays as text, so the bad value remains
        // visible to the caller instead of looking like a blank one.
        return d.isValid() ? QVariant(d) : QVariant(texto);
    }
    case 'L':
        if (texto == u"T" || texto == u"t" || texto == u"Y" || texto == u"y")
            return true;
        if (texto == u"F" || texto == u"f" || texto == u"N" || texto == u"n")
            return false;
        // A blank or "?" means the logical was never filled in, so it becomes a null value and not
        // false.
        return {};
    default: return texto;
    }
}

// dosRegistros compares against these exact strings and takes anything it does not recognise as
// page 850, so a new page must be added in both places.
QString nomeDaPagina(PaginaCodigo p) {
    switch (p) {
    case PaginaCodigo::Dos437: return QStringLiteral("437");
    case PaginaCodigo::Windows1252: return QStringLiteral("1252");
    case PaginaCodigo::Dos850: break;
    }
    return QStringLiteral("850");
}

} // namespace

// The message is stored as UTF-8, so what() must be read back as UTF-8.
ErroDbf::ErroDbf(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

// Each byte becomes exactly one QChar, since every table entry fits in a single UTF-16 unit. The
// loop fills the whole uninitialised string, and dados must hold at least tamanho bytes.
QString decodifica(const char* dados, int tamanho, PaginaCodigo pagina) {
    QString s(tamanho, Qt::Uninitialized);
    QChar* o = s.data();
    for (int i = 0; i < tamanho; ++i)
        o[i] = QChar(caractere(static_cast<unsigned char>(dados[i]), pagina));
    return s;
}

// The reverse of decodifica, writing one byte per UTF-16 unit. Upper characters are found by
// trying the 128 upper bytes in turn: Ç (0x00C7) gives 0x80 in page 850. A character the page
// lacks becomes "?", and one stored as a surrogate pair becomes two.
QByteArray codifica(const QString& texto, PaginaCodigo pagina) {
    QByteArray out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        char achado = '?';
        for (int b = 0x80; b < 0x100; ++b)
            if (caractere(static_cast<unsigned char>(b), pagina) == u) {
                achado = char(b);
                break;
            }
        out.append(achado);
    }
    return out;
}

// State behind an open table. leitura reads from registros and is declared after it, so it is
// destroyed first. valores caches the row numbered atual, with -1 for none yet. Tables sharing one
// Dados share the cache and the read position, so linha must not run on them from two threads at
// once.
struct TabelaDbf::Dados {
    std::unique_ptr<QIODevice> registros;
    std::unique_ptr<LeituraLinhas> leitura;
    mutable int atual = -1;
    mutable std::vector<QVariant> valores;
};

// Expects dbf open and at its start; dbt may be null if no row points to a memo. Header sizes are
// checked before any row is read. A later failure throws after rows may already have been written,
// so the caller must discard saida when this throws.
void converteDbf(QIODevice& dbf, QIODevice* dbt, const QString& nome, QIODevice& saida) {
    const auto incompleto = [&] {
        return ErroDbf(QStringLiteral("O arquivo %1.dbf está incompleto ou não é uma tabela dBase.").arg(nome));
    };
    const qint64 tamanho = dbf.size();
    const QByteArray cabeca = dbf.read(32);
    // 33 bytes is the least possible: the 32-byte file header plus one byte ending the field list.
    if (cabeca.size() < 32 || tamanho < 33)
        throw incompleto();
    const auto* h0 = reinterpret_cast<const unsigned char*>(cabeca.constData());
    // Held in 64 bits so that the row count times the row length, at most about 2^32 times 2^16,
    // cannot overflow in the size check further down.
    const qint64 quantas = le32(h0 + 4);
    const qint64 tamCabecalho = le16(h0 + 8);
    const qint64 tamLinha = le16(h0 + 10);
    const bool dbase4 = h0[0] == 0x8B;
    const PaginaCodigo pagina = paginaDoCabecalho(h0[29]);
    if (tamCabecalho < 33 || tamLinha < 1 || tamCabecalho > tamanho)
        throw incompleto();
    // The first 32 bytes are put back in front so that offsets in h count from the start of the
    // file.
    const QByteArray cabecalho = cabeca + dbf.read(tamCabecalho - 32);
    if (cabecalho.size() != tamCabecalho)
        throw incompleto();
    const auto* h = reinterpret_cast<const unsigned char*>(cabecalho.constData());

    std::vector<CampoDbf> campos;
    // Starts at 1 for the deletion flag that precedes the fields in every row.
    qint64 soma = 1;
    // Each field takes 32 bytes and the list ends at 0x0D or at the end of the header. A 97-byte
    // header has room for two fields: 32 + 2 × 32 + 1.
    for (qint64 pos = 32; pos + 32 <= tamCabecalho && h[pos] != 0x0D; pos += 32) {
        CampoDbf c;
        int n = 0;
        // The name ends at a NUL or fills all 11 bytes, so it cannot be read as an ordinary C
        // string.
        while (n < 11 && h[pos + n] != 0)
            ++n;
        c.nome = QString::fromLatin1(reinterpret_cast<const char*>(h + pos), n).trimmed().toUpper();
        c.tipo = char(h[pos + 11]);
        c.tamanho = h[pos + 16];
        c.decimais = h[pos + 17];
        // For example, a length byte of 44 with a decimals byte of 1 gives 44 + 256 = 300.
        if (c.tipo == 'C')  // texts longer than 255 keep the high byte in the decimals
            c.tamanho += c.decimais * 256, c.decimais = 0;
        soma += c.tamanho;
        campos.push_back(c);
    }
    // The field widths must fit in the row, because the row loop moves its pointer by them without
    // checking again. A row longer than its fields is accepted and the surplus ignored.
    if (campos.empty() || soma > tamLinha)
        throw incompleto();
    // A 97-byte header and 10 rows of 20 bytes need 297 bytes. More is allowed, since files often
    // carry an end mark after the last row.
    if (tamCabecalho + quantas * tamLinha > tamanho)
        throw ErroDbf(QStringLiteral("O arquivo %1.dbf está incompleto: o cabeçalho diz %2 linhas.")
                          .arg(nome)
                          .arg(quantas));
    const bool temMemo = std::any_of(campos.begin(), campos.end(), [](const CampoDbf& c) { return c.tipo == 'M'; });
    qint64 tamBloco = 512;
    if (temMemo && dbt && dbase4 && dbt->size() >= 22 && dbt->seek(20)) {
        const QByteArray b = dbt->read(2);
        const quint16 declarado = b.size() == 2 ? le16(reinterpret_cast<const unsigned char*>(b.constData())) : 0;
        // A smaller declared size, including 0 from a failed read, is ignored and 512 stays. That
        // also keeps the division in memo from ever dividing by zero.
        if (declarado >= 64)
            tamBloco = declarado;
    }

    EscritaLinhas escrita(saida);
    escrita.registro({nomeDaPagina(pagina)});
    QStringList descricao;
    for (const CampoDbf& c : campos)
        descricao << c.nome << QString(QLatin1Char(c.tipo)) << QString::number(c.tamanho) << QString::number(c.decimais);
    escrita.registro(descricao);
    if (!dbf.seek(tamCabecalho))
        throw incompleto();
    QStringList textos;
    for (qint64 i = 0; i < quantas; ++i) {
        const QByteArray linha = dbf.read(tamLinha);
        if (linha.size() != tamLinha)
            throw incompleto();
        // Rows marked deleted are left out here, so row numbers in TabelaDbf count only the
        // remaining rows and can differ from positions in the .dbf.
        if (linha[0] == '*')
            continue;
        textos.clear();
        const char* p = linha.constData() + 1;
        for (const CampoDbf& c : campos) {
            textos << textoDoCampo(c, p, dbt, tamBloco, dbase4, pagina, nome);
            p += c.tamanho;
        }
        escrita.registro(textos);
    }
}

// Needs dados->registros open and positioned at its first record. Read errors are rethrown as
// ErroDbf, so callers have one type to catch.
TabelaDbf TabelaDbf::dosRegistros(std::shared_ptr<Dados> dados, const QString& nome) {
    TabelaDbf t;
    t.nome_ = nome;
    t.dados_ = std::move(dados);
    const QString arquivo = nome + QStringLiteral(".dbf");
    try {
        t.dados_->leitura = std::make_unique<LeituraLinhas>(*t.dados_->registros, arquivo);
        LeituraLinhas& l = *t.dados_->leitura;
        QStringList textos;
        if (!l.proximo(textos) || textos.size() != 1)
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(arquivo));
        t.pagina_ = textos[0] == u"437" ? PaginaCodigo::Dos437
                    : textos[0] == u"1252" ? PaginaCodigo::Windows1252 : PaginaCodigo::Dos850;
        // Each field was written as four texts: name, type, length and decimals. Any other
        // multiple means the record was cut.
        if (!l.proximo(textos) || textos.isEmpty() || textos.size() % 4 != 0)
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(arquivo));
        for (qsizetype i = 0; i < textos.size(); i += 4) {
            CampoDbf c;
            c.nome = textos[i];
            c.tipo = textos[i + 1].isEmpty() ? 'C' : char(textos[i + 1][0].toLatin1());
            c.tamanho = textos[i + 2].toInt();
            c.decimais = textos[i + 3].toInt();
            t.campos_.push_back(c);
        }
        // Only the starting position of each row is kept, for vaiPara to use in linha, so memory
        // use does not grow with the length of the texts.
        for (qint64 inicio = l.pula(); inicio >= 0; inicio = l.pula())
            t.inicios_.push_back(inicio);
    } catch (const ErroLeitura& e) {
        throw ErroDbf(e.mensagem());
    }
    return t;
}

// The reference points into the shared cache and holds only until another row is asked for; copy
// what must last longer. Asking for the same row again costs no read, so going through a table row
// by row is much cheaper than field by field.
const std::vector<QVariant>& TabelaDbf::linha(int i) const {
    Dados& d = *dados_;
    if (d.atual == i)
        return d.valores;
    QStringList textos;
    try {
        // at() throws std::out_of_range for a row number past the end, which is not turned into
        // ErroDbf.
        d.leitura->vaiPara(inicios_.at(std::size_t(i)));
        if (!d.leitura->proximo(textos) || textos.size() != qsizetype(campos_.size()))
            throw ErroLeitura(QStringLiteral("A leitura de %1.dbf veio cortada.").arg(nome_));
    } catch (const ErroLeitura& e) {
        throw ErroDbf(e.mensagem());
    }
    // The cache is changed only once the new row has been read and its count checked, so a failed
    // read leaves the previous row and atual in step.
    d.valores.clear();
    d.valores.reserve(campos_.size());
    for (std::size_t k = 0; k < campos_.size(); ++k)
        d.valores.push_back(valorDoTexto(campos_[k].tipo, textos[qsizetype(k)]));
    d.atual = i;
    return d.valores;
}

// Returns a copy, so unlike the reference from linha it stays valid after another row is loaded.
QVariant TabelaDbf::valor(int linha, int campo) const {
    return this->linha(linha).at(std::size_t(campo));
}

TabelaDbf TabelaDbf::abre(const QString& pasta, const QString& nome) {
    const QString caminho = arquivoNaPasta(pasta, nome + QStringLiteral(".dbf"));
    if (caminho.isEmpty())
        throw ErroDbf(QStringLiteral("A tabela %1 não está na pasta %2.").arg(nome, pasta));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDbf(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    QString caminhoMemo;
    const QByteArray primeiro = f.read(1);
    f.close();
    // The top bit of the version byte says the table has a memo file, as in 0x83 and 0x8B.
    // Checking it here reports a missing .dbt before the table is converted.
    if (!primeiro.isEmpty() && (static_cast<unsigned char>(primeiro[0]) & 0x80)) {
        caminhoMemo = arquivoNaPasta(pasta, nome + QStringLiteral(".dbt"));
        if (caminhoMemo.isEmpty())
            throw ErroDbf(QStringLiteral("A tabela %1 tem memorandos, mas o arquivo %1.dbt não está na pasta %2.")
                              .arg(nome, pasta));
    }
    auto dados = std::make_shared<Dados>();
    // Dados takes ownership below, so the temporary file lasts as long as the table needs its rows
    // and is removed with it.
    auto registros = std::make_unique<QTemporaryFile>();
    if (!registros->open())
        throw ErroDbf(QStringLiteral("Não foi possível criar um arquivo temporário para ler %1.").arg(caminho));
    try {
        QStringList entradas {caminho};
        if (!caminhoMemo.isEmpty())
            entradas << caminhoMemo;
        // The reader must leave in the temporary file the same records converteDbf writes, since
        // dosRegistros parses them. "-" stands for no memo file.
        executaLeitor({QStringLiteral("dbf"), caminho, caminhoMemo.isEmpty() ? QStringLiteral("-") : caminhoMemo, nome},
                      entradas, registros->fileName(), caminho);
    } catch (const ErroLeitura& e) {
        throw ErroDbf(e.mensagem());
    }
    registros->seek(0);
    dados->registros = std::move(registros);
    return dosRegistros(std::move(dados), nome);
}

// An empty dbt acts as a memo file of size 0: tables without memos read normally, while a row
// pointing to a memo block throws.
TabelaDbf TabelaDbf::le(const QByteArray& dbf, const QByteArray& dbt, const QString& nome) {
    QBuffer entrada;
    entrada.setData(dbf);
    entrada.open(QIODevice::ReadOnly);
    QBuffer memos;
    memos.setData(dbt);
    memos.open(QIODevice::ReadOnly);
    auto saida = std::make_unique<QBuffer>();
    // Opened for both directions because the same buffer is written by converteDbf and then, after
    // the seek back to 0, read by dosRegistros.
    saida->open(QIODevice::ReadWrite);
    converteDbf(entrada, &memos, nome, *saida);
    saida->seek(0);
    auto dados = std::make_shared<Dados>();
    dados->registros = std::move(saida);
    return dosRegistros(std::move(dados), nome);
}

// Returns the first field with that name in any case, or -1. Use exige where a missing field
// should stop the work with a message.
int TabelaDbf::campo(QStringView nome) const {
    for (std::size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TabelaDbf::exige(QStringView nome) const {
    const int i = campo(nome);
    if (i < 0)
        throw ErroDbf(QStringLiteral("A tabela %1 não tem o campo %2.").arg(nome_, nome.toString()));
    return i;
}

// Gives every kind of value as text, with null as an empty string. Dates come out in ISO form, so
// 20240315 in the table becomes 2024-03-15.
QString TabelaDbf::texto(int linha, QStringView nome) const {
    const QVariant& v = valor(linha, nome);
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.value<platform::Decimal>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    // Keeps the table's own letters; QVariant's conversion would give "true" and "false".
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    // Also covers numbers and dates that could not be parsed, which come out as they stood in the
    // table.
    return v.toString();
}

} // namespace kiv::conf_tool::importa
