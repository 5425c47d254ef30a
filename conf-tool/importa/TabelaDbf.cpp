#include "conf-tool/importa/TabelaDbf.h"

#include "platform/decimal/Decimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    default: return PaginaCodigo::Dos850;
    }
}

quint32 le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24); }
quint16 le16(const unsigned char* p) { return quint16(p[0] | (p[1] << 8)); }

QString semBrancosAoFim(QString s) {
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    s.truncate(n);
    return s;
}

QString arquivoNaPasta(const QString& pasta, const QString& nome) {
    const QString alvo = nome.toLower();
    const QDir dir(pasta);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.toLower() == alvo)
            return dir.filePath(f);
    return {};
}

// A memo: dBase III keeps it in 512-byte blocks ending at 0x1A; dBase IV ("0x8B" tables) states its block
// size in the memo file's header and each memo's length in its first block.
QString memo(const QByteArray& dbt, qint64 bloco, bool dbase4, PaginaCodigo pagina, const QString& tabela) {
    if (bloco <= 0)
        return {};
    qint64 tamBloco = 512;
    if (dbase4 && dbt.size() >= 22) {
        const quint16 declarado = le16(reinterpret_cast<const unsigned char*>(dbt.constData()) + 20);
        if (declarado >= 64)
            tamBloco = declarado;
    }
    const qint64 inicio = bloco * tamBloco;
    if (inicio >= dbt.size())
        throw ErroDbf(QStringLiteral("O arquivo de memorandos de %1 está incompleto: falta o bloco %2.")
                          .arg(tabela)
                          .arg(bloco));
    const auto* p = reinterpret_cast<const unsigned char*>(dbt.constData()) + inicio;
    const qint64 resta = dbt.size() - inicio;
    if (dbase4 && resta >= 8 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        const qint64 total = le32(p + 4);
        if (total < 8 || total > resta)
            throw ErroDbf(QStringLiteral("O arquivo de memorandos de %1 está incompleto no bloco %2.")
                              .arg(tabela)
                              .arg(bloco));
        return semBrancosAoFim(decodifica(reinterpret_cast<const char*>(p + 8), int(total - 8), pagina));
    }
    qint64 fim = 0;
    while (fim < resta && p[fim] != 0x1A)
        ++fim;
    return semBrancosAoFim(decodifica(reinterpret_cast<const char*>(p), int(fim), pagina));
}

} // namespace

ErroDbf::ErroDbf(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

QString decodifica(const char* dados, int tamanho, PaginaCodigo pagina) {
    QString s(tamanho, Qt::Uninitialized);
    QChar* o = s.data();
    for (int i = 0; i < tamanho; ++i)
        o[i] = QChar(caractere(static_cast<unsigned char>(dados[i]), pagina));
    return s;
}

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

TabelaDbf TabelaDbf::abre(const QString& pasta, const QString& nome) {
    const QString caminho = arquivoNaPasta(pasta, nome + QStringLiteral(".dbf"));
    if (caminho.isEmpty())
        throw ErroDbf(QStringLiteral("A tabela %1 não está na pasta %2.").arg(nome, pasta));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDbf(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    const QByteArray dbf = f.readAll();
    QByteArray dbt;
    if (!dbf.isEmpty() && (static_cast<unsigned char>(dbf[0]) & 0x80)) {
        const QString caminhoMemo = arquivoNaPasta(pasta, nome + QStringLiteral(".dbt"));
        if (caminhoMemo.isEmpty())
            throw ErroDbf(QStringLiteral("A tabela %1 tem memorandos, mas o arquivo %1.dbt não está na pasta %2.")
                              .arg(nome, pasta));
        QFile m(caminhoMemo);
        if (!m.open(QIODevice::ReadOnly))
            throw ErroDbf(QStringLiteral("Não foi possível ler %1: %2").arg(caminhoMemo, m.errorString()));
        dbt = m.readAll();
    }
    return le(dbf, dbt, nome);
}

TabelaDbf TabelaDbf::le(const QByteArray& dbf, const QByteArray& dbt, const QString& nome) {
    TabelaDbf t;
    t.nome_ = nome;
    const auto incompleto = [&] {
        return ErroDbf(QStringLiteral("O arquivo %1.dbf está incompleto ou não é uma tabela dBase.").arg(nome));
    };
    if (dbf.size() < 33)
        throw incompleto();
    const auto* h = reinterpret_cast<const unsigned char*>(dbf.constData());
    const qint64 quantas = le32(h + 4);
    const qint64 tamCabecalho = le16(h + 8);
    const qint64 tamLinha = le16(h + 10);
    t.pagina_ = paginaDoCabecalho(h[29]);
    if (tamCabecalho < 33 || tamLinha < 1 || tamCabecalho > dbf.size())
        throw incompleto();

    qint64 soma = 1;
    for (qint64 pos = 32; pos + 32 <= tamCabecalho && h[pos] != 0x0D; pos += 32) {
        CampoDbf c;
        int n = 0;
        while (n < 11 && h[pos + n] != 0)
            ++n;
        c.nome = QString::fromLatin1(reinterpret_cast<const char*>(h + pos), n).trimmed().toUpper();
        c.tipo = char(h[pos + 11]);
        c.tamanho = h[pos + 16];
        c.decimais = h[pos + 17];
        if (c.tipo == 'C')  // texts longer than 255 keep the high byte in the decimals
            c.tamanho += c.decimais * 256, c.decimais = 0;
        soma += c.tamanho;
        t.campos_.push_back(c);
    }
    if (t.campos_.empty() || soma > tamLinha)
        throw incompleto();
    if (tamCabecalho + quantas * tamLinha > dbf.size())
        throw ErroDbf(QStringLiteral("O arquivo %1.dbf está incompleto: o cabeçalho diz %2 linhas.")
                          .arg(nome)
                          .arg(quantas));

    t.linhas_.reserve(std::size_t(quantas));
    for (qint64 i = 0; i < quantas; ++i) {
        const char* linha = dbf.constData() + tamCabecalho + i * tamLinha;
        if (linha[0] == '*')
            continue;
        std::vector<QVariant> valores;
        valores.reserve(t.campos_.size());
        const char* p = linha + 1;
        for (const CampoDbf& c : t.campos_) {
            const QByteArray bruto = QByteArray(p, c.tamanho).trimmed();
            switch (c.tipo) {
            case 'N':
            case 'F':
                if (bruto.isEmpty())
                    valores.emplace_back();
                else if (auto d = platform::Decimal::tryParse(QString::fromLatin1(bruto), QLatin1Char('.')))
                    valores.emplace_back(QVariant::fromValue(*d));
                else  // kept as it stands so the routine that needs a number refuses the row
                    valores.emplace_back(QString::fromLatin1(bruto));
                break;
            case 'D': {
                const QDate d = QDate::fromString(QString::fromLatin1(bruto), QStringLiteral("yyyyMMdd"));
                if (bruto.isEmpty() || bruto == "00000000")
                    valores.emplace_back();
                else if (d.isValid())
                    valores.emplace_back(d);
                else
                    valores.emplace_back(QString::fromLatin1(bruto));
                break;
            }
            case 'L':
                if (bruto == "T" || bruto == "t" || bruto == "Y" || bruto == "y")
                    valores.emplace_back(true);
                else if (bruto == "F" || bruto == "f" || bruto == "N" || bruto == "n")
                    valores.emplace_back(false);
                else
                    valores.emplace_back();
                break;
            case 'M': {
                bool ok = false;
                const qint64 bloco = bruto.isEmpty() ? 0 : bruto.toLongLong(&ok);
                valores.emplace_back(memo(dbt, ok ? bloco : 0, h[0] == 0x8B, t.pagina_, nome));
                break;
            }
            default: valores.emplace_back(semBrancosAoFim(decodifica(p, c.tamanho, t.pagina_)));
            }
            p += c.tamanho;
        }
        t.linhas_.push_back(std::move(valores));
    }
    return t;
}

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

QString TabelaDbf::texto(int linha, QStringView nome) const {
    const QVariant& v = valor(linha, nome);
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.value<platform::Decimal>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    return v.toString();
}

} // namespace kiv::conf_tool::importa
