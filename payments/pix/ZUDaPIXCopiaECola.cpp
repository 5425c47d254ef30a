/*
 * Checks a PIX copy-and-paste text in two stages and raises at the first check that fails. The
 * first stage needs no network: the checksum, then the URL, key and txid parsed from the text
 * against what the caller expects, while a different receiver name or city is only logged. If the
 * code carries a URL, the second stage fetches the document there, has its signature verified and
 * compares the key in its payload with the configured one. Fetching, verifying and logging are
 * callbacks supplied in the context.
 */
#include "payments/pix/ZUDaPIXCopiaECola.h"

#include "payments/pix/TZUDaBRCode.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::payments::pix {

namespace {

// Makes texts comparable despite accents, case and outer spaces. Form D splits an accented letter
// into base letter and combining mark, and the marks are dropped: "São Paulo " becomes "SAO
// PAULO".
QString normalizado(const QString& s)
{
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.trimmed().toUpper();
}

// Applied to the provider's location only. The URL in the code is compared as it stands, since a
// BR Code carries it without a scheme.
QString semEsquema(QString s)
{
    for (const QString& esquema : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        const qsizetype i = s.indexOf(esquema, 0, Qt::CaseInsensitive);
        if (i >= 0)
            s.remove(i, esquema.size());
    }
    return s;
}

// Being noreturn, it ends the check at once, so the code after each call can rely on the condition
// having held.
[[noreturn]] void falha(const QString& mensagem) { throw EZUDaPixException(QStringLiteral("Falha de seguranca: ") + mensagem); }

QString aspas(const QString& s) { return u'"' + s + u'"'; }

} // namespace

void VerificarSegurancaCopiaECola(const QString& CopiaECola, const QString& Location, const QString& TxIdEsperado,
                                  const TZUDaPIXVerificacaoCopiaECola& contexto)
{
    // Log is optional; calling an empty std::function would throw.
    const auto log = [&](const QString& linha, int nivel) {
        if (contexto.Log)
            contexto.Log(linha, nivel);
    };
    // With no text there is nothing to compare, so this returns without raising.
    if (CopiaECola.isEmpty())
        return;
    TZUDaPIXQRCodeDinamico qr;
    qr.SetIgnoreErrors(true);
    qr.SetAsString(CopiaECola);
    // The last four characters are the checksum itself (field 63). It is computed over everything
    // before them, including that field's own id and length, "6304".
    if (CRC16BRCode(CopiaECola.left(CopiaECola.size() - 4)) != qr.GetValueID(63))
        falha(QStringLiteral("CRC16 CopiaECola invalido. A resposta do PSP pode ter sido adulterada"));

    const QString chave = qr.PixKey();
    const QString url = qr.URL();
    const QString txid = qr.TxId();

    // Told first, as it says more than the location mismatch it also is.
    if (url.left(7).compare(u"http://", Qt::CaseInsensitive) == 0)
        falha(QStringLiteral("location usa HTTP(nao HTTPS): ") + url);
    // The code must point where the provider said the charge lives: a missing location on either side is a mismatch.
    if (!Location.isEmpty() || !url.isEmpty()) {
        if (normalizado(semEsquema(Location)) != normalizado(url))
            falha(QStringLiteral("location ") + aspas(url) + QStringLiteral(" difere da location do PSP ") +
                  aspas(Location));
    }
    if (!Location.isEmpty() && !chave.isEmpty())
        falha(QStringLiteral("QR dinamico com chave estatica(") + aspas(chave) + QStringLiteral("). Possivel substituicao."));
    // "***" is the BR Code's way of saying that no txid is given, so it counts like an empty one
    // on either side and skips the comparison.
    const QString esperado = TxIdEsperado.trimmed();
    if (!esperado.isEmpty() && esperado != u"***" && !txid.isEmpty() && txid != u"***" &&
        txid.compare(esperado, Qt::CaseInsensitive) != 0)
        falha(QStringLiteral("txid ") + aspas(txid) + QStringLiteral(" difere do esperado ") + aspas(TxIdEsperado));

    // Only a warning at level 3: the check goes on after a different name or city.
    const QString nome = qr.MerchantName();
    if (!nome.isEmpty() && !contexto.RecebedorNome.isEmpty() && normalizado(nome) != normalizado(contexto.RecebedorNome))
        log(QStringLiteral("seguranca: nome do recebedor ") + aspas(nome) + QStringLiteral(" difere do configurado ") +
                aspas(contexto.RecebedorNome),
            3);
    const QString cidade = qr.MerchantCity();
    if (!cidade.isEmpty() && !contexto.RecebedorCidade.isEmpty() &&
        normalizado(cidade) != normalizado(contexto.RecebedorCidade))
        log(QStringLiteral("seguranca: cidade do recebedor ") + aspas(cidade) +
                QStringLiteral(" difere da configurada ") + aspas(contexto.RecebedorCidade),
            3);

    if (url.isEmpty())
        return;

    // The charge is trusted only once the location's signed payload checks out.
    log(QStringLiteral("- HTTPMethod(GET): Consultando location"), 1);
    QString erro;
    // A missing BuscarLocation ends like a failed fetch: no body, hence an exception.
    const std::optional<QByteArray> jws =
        contexto.BuscarLocation ? contexto.BuscarLocation(QStringLiteral("https://") + url, erro) : std::nullopt;
    if (!jws)
        falha(QStringLiteral("location nao pode ser consultada: ") + erro);
    // Finds the two dots around the payload. For "aa.bbb.c", p1 is 2 and p2 is 6, so the payload
    // below is the 3 characters from position 3. With one dot or none, p2 is -1.
    const qsizetype p1 = jws->indexOf('.');
    const qsizetype p2 = p1 < 0 ? -1 : jws->indexOf('.', p1 + 1);
    if (p2 < 0)
        falha(QStringLiteral("location nao retornou um JWT valido (sem pontos)"));
    // Must come before the payload is decoded, as nothing in it counts until the signature holds.
    // Without a verifier the check fails.
    if (!contexto.VerificarAssinatura || !contexto.VerificarAssinatura(jws->trimmed(), erro))
        falha(QStringLiteral("assinatura do JWT da location nao confere") + (erro.isEmpty() ? QString() : u": " + erro));

    const QByteArray payload =
        QByteArray::fromBase64(jws->mid(p1 + 1, p2 - p1 - 1), QByteArray::Base64UrlEncoding);
    const QString chaveJwt = QJsonDocument::fromJson(payload).object().value(u"chave").toString().trimmed();
    if (!contexto.ChavePIX.trimmed().isEmpty() && !chaveJwt.isEmpty() &&
        chaveJwt.compare(contexto.ChavePIX.trimmed(), Qt::CaseInsensitive) != 0)
        falha(QStringLiteral("chave no JWT da location ") + aspas(chaveJwt) +
              QStringLiteral(" difere da chave configurada ") + aspas(contexto.ChavePIX));
}

} // namespace kiv::payments::pix
