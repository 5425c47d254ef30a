/*
 * Builds the fixed-width text that sums up an RPS, and the digest of such a text.
 * ResumoAssinaturaDSF joins the pieces in a fixed order and gives back no text at all if one
 * overflows; DigestoResumoDSF hashes whatever text it is handed.
 */
#include "fiscal/base/ResumoAssinaturaDSF.h"

#include "platform/text/Digits.h"

#include <QCryptographicHash>
#include <QStringEncoder>

namespace kiv::fiscal {

namespace {

// Rounds to two places and keeps the digits alone: 1234.5 becomes 1234.50, then 123450, which the
// caller pads to 000000000123450.
QString valor(const platform::Decimal& d) { return platform::digitsOf(d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfUp)); }

} // namespace

std::optional<QString> ResumoAssinaturaDSF(const PecasResumoDSF& p, QString* longa)
{
    QString t;
    bool cabe = true;
    // Once one piece overflows the later ones are skipped, so longa names the first that failed.
    const auto peca = [&](const QString& texto, int largura, QChar enchimento, bool aEsquerda, const char* nome) {
        if (!cabe)
            return;
        if (texto.size() > largura) {
            cabe = false;
            if (longa)
                *longa = QString::fromUtf8(nome);
            return;
        }
        t += aEsquerda ? texto.rightJustified(largura, enchimento) : texto.leftJustified(largura, enchimento);
    };
    const QChar zero = QLatin1Char('0');
    const QChar branco = QLatin1Char(' ');
    peca(p.inscricaoMunicipal.trimmed(), 11, zero, true, "Inscrição Municipal");
    peca(p.serie, 5, branco, false, "Série");
    peca(p.numero.trimmed(), 12, zero, true, "Número do RPS");
    t += p.data.toString(QStringLiteral("yyyyMMdd")) + p.tributacao + branco + p.situacao + p.issRetido;
    peca(valor(p.valorLiquido), 15, zero, true, "Valor dos Serviços");
    peca(valor(p.deducoes), 15, zero, true, "Valor das Deduções");
    peca(platform::digitsOf(p.cnae), 10, zero, true, "CNAE");
    peca(platform::digitsOf(p.documentoTomador), 14, zero, true, "CPF/CNPJ do Tomador");
    if (!cabe)
        return std::nullopt;
    return t;
}

QString DigestoResumoDSF(const QString& texto)
{
    // The hash runs over bytes, so the encoding matters: "ç" is one byte here but two in UTF-8.
    QStringEncoder ansi("windows-1252");
    const QByteArray bytes = ansi.encode(texto);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace kiv::fiscal
