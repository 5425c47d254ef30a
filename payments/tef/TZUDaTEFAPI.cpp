/*
 * Puts a pin-pad and operator-event facade over the common TEF component. Choosing a model swaps
 * in the matching client, and that resets the stored responses held by the base, so it is allowed
 * only while the component is not initialised. After that, pin-pad calls follow one path: log the
 * request, hand it to the client through TEF(), and log the result where there is one. Image names
 * go through one normalisation before they reach the client, so a picture loaded under a name can
 * be shown or deleted under the same name. The QR code display is built from these same public
 * operations.
 */
#include "payments/tef/TZUDaTEFAPI.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"
#include "platform/report/Barcode.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace kiv::payments::tef {

// The enum value is used directly as the index, so the table must keep the declaration order:
// tefApiCliSiTEF is 2 and reads the third entry. A new model needs its name at the same position,
// or the index names another model or runs past the end.
QString nomeEnum(TZUDaTEFAPITipo v)
{
    static const char* const nomes[] = {"tefApiNenhum", "tefApiPayGoWeb", "tefApiCliSiTEF", "tefApiElgin",
                                        "tefStoneAutoTEF", "tefAditumAPI", "tefScopeAPI", "tefDestaxaAPI",
                                        "tefTPag", "tefEquals", "tefDirectPin", "tefTXT", "tefAuttar"};
    return QString::fromLatin1(nomes[static_cast<int>(v)]);
}

std::optional<TZUDaTEFAPITipo> modeloDeNome(const QString& nome)
{
    // The search stops at tefAuttar, the last enumerator; a model declared after it would not be
    // found until this bound moves.
    for (int i = 0; i <= static_cast<int>(TZUDaTEFAPITipo::tefAuttar); ++i)
        if (nomeEnum(static_cast<TZUDaTEFAPITipo>(i)).compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return static_cast<TZUDaTEFAPITipo>(i);
    return std::nullopt;
}

std::unique_ptr<TZUDaTEFAPIClass> TZUDaTEFAPI::criaCliente(TZUDaTEFAPITipo modelo)
{
    switch (modelo) {
    case TZUDaTEFAPITipo::tefApiPayGoWeb: return std::make_unique<paygo::TZUDaTEFAPIClassPayGoWeb>(this);
    default: return std::make_unique<TZUDaTEFAPIClass>(this);
    }
}

TZUDaTEFAPI::TZUDaTEFAPI(QString pastaPrograma) : TZUDaTEFAPIComum(std::move(pastaPrograma))
{
    // The base constructor installs a plain common client. It is replaced at once because TEF()
    // casts the client to TZUDaTEFAPIClass without a check, and that cast holds only for clients
    // of this type.
    setCliente(std::make_unique<TZUDaTEFAPIClass>(this));
}

void TZUDaTEFAPI::setModelo(TZUDaTEFAPITipo modelo)
{
    // Choosing the current model again returns before the initialised check, so it raises nothing
    // and keeps the client and its list of responses.
    if (modelo == m_modelo)
        return;
    GravarLog(QStringLiteral("SetModelo( ") + nomeEnum(modelo) + QStringLiteral(" )"));
    if (Inicializado())
        DoException(QStringLiteral("%1 não pode ser modificado após TEF Inicializado").arg(QStringLiteral("Modelo")));
    std::unique_ptr<TZUDaTEFAPIClass> cliente = criaCliente(modelo);
    // The stored responses are the journal of charges not yet settled: the list starts again
    // for the new client, but no file in the work folder is deleted.
    setCliente(std::move(cliente));
    // Recorded only after the new client is in place: if building it throws, Modelo() still names
    // the client in use.
    m_modelo = modelo;
}

void TZUDaTEFAPI::Inicializar()
{
    TZUDaTEFAPIComum::Inicializar();
    const std::pair<bool, const char*> eventos[] = {{static_cast<bool>(QuandoExibirMensagem), "QuandoExibirMensagem"},
                                                    {static_cast<bool>(QuandoPerguntarMenu), "QuandoPerguntarMenu"},
                                                    {static_cast<bool>(QuandoPerguntarCampo), "QuandoPerguntarCampo"}};
    // The first missing event raises, so only one name is reported per attempt.
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação").arg(QString::fromLatin1(nome)));
    // With no handler to draw the code on the application's side, the pin-pad is the remaining
    // place; this overrides whatever ExibicaoQRCode was set to before.
    if (!QuandoExibirQRCode)
        ExibicaoQRCode = TZUDaTEFAPIExibicaoQRCode::qrapiExibirPinPad;
}

void TZUDaTEFAPI::ExibirMensagemPinPad(const QString& msgPinPad)
{
    GravarLog(QStringLiteral("ExibirMensagemPinPad( ") + msgPinPad + QStringLiteral(" )"));
    TEF().ExibirMensagemPinPad(msgPinPad);
}

QString TZUDaTEFAPI::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen)
{
    GravarLog(QStringLiteral("ObterDadoPinPad( ") + nomeEnum(tipoDado) + QStringLiteral(", ") + QString::number(timeOut)
              + QStringLiteral(", ") + QString::number(minLen) + QStringLiteral(", ") + QString::number(maxLen)
              + QStringLiteral(" )"));
    const QString valor = TEF().ObterDadoPinPad(tipoDado, timeOut, minLen, maxLen);
    // What the customer typed (a CPF, a phone, the card's last digits) stays out of the log.
    GravarLog(QStringLiteral("   (%1 caracteres)").arg(valor.size()));
    return valor;
}

int TZUDaTEFAPI::MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut)
{
    GravarLog(QStringLiteral("MenuPinPad( ") + titulo + QLatin1Char('\n') + opcoes.join(QLatin1Char('\n'))
              + QStringLiteral(" )"));
    const int r = TEF().MenuPinPad(titulo, opcoes, timeOut);
    GravarLog(QStringLiteral("   ") + QString::number(r));
    return r;
}

quint8 TZUDaTEFAPI::VerificarPresencaPinPad()
{
    GravarLog(QStringLiteral("VerificarPresencaPinPad"));
    const quint8 r = TEF().VerificarPresencaPinPad();
    GravarLog(QStringLiteral("   ") + QString::number(r));
    return r;
}

QString TZUDaTEFAPI::VersaoAPI()
{
    GravarLog(QStringLiteral("VersaoAPI"));
    const QString v = TEF().VersaoAPI();
    GravarLog(v);
    return v;
}

void TZUDaTEFAPI::ObterListaImagensPinPad(QStringList& aLista)
{
    GravarLog(QStringLiteral("ObterListaImagensPinPad"));
    // Emptied first, so names left from an earlier call do not mix with the client's answer, nor
    // remain if the call throws.
    aLista.clear();
    TEF().ObterListaImagensPinPad(aLista);
    GravarLog(aLista.join(QLatin1Char('\n')));
}

void TZUDaTEFAPI::ObterDimensoesVisorPinPad(quint16& width, quint16& height)
{
    GravarLog(QStringLiteral("ObterDimensoesVisorPinPad"));
    TEF().ObterDimensoesVisorPinPad(width, height);
    GravarLog(QStringLiteral("  Width: %1, Height: %2").arg(width).arg(height));
}

void TZUDaTEFAPI::ExibirImagemPinPad(const QString& nomeImagem)
{
    GravarLog(QStringLiteral("ExibirImagemPinPad( ") + nomeImagem + QStringLiteral(" )"));
    TEF().ExibirImagemPinPad(NormalizarNomeImagemPinPad(nomeImagem));
}

void TZUDaTEFAPI::ApagarImagemPinPad(const QString& nomeImagem)
{
    GravarLog(QStringLiteral("ApagarImagemPinPad( ") + nomeImagem + QStringLiteral(" )"));
    TEF().ApagarImagemPinPad(NormalizarNomeImagemPinPad(nomeImagem));
}

void TZUDaTEFAPI::CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                                       TZUDaTEFAPIImagemPinPad tipoImagem)
{
    GravarLog(QStringLiteral("CarregarImagemPinPad( ") + nomeImagem + QStringLiteral(", ")
              + QString::number(aStream.size()) + QStringLiteral(" bytes )"));
    TEF().CarregarImagemPinPad(NormalizarNomeImagemPinPad(nomeImagem), aStream, tipoImagem);
}

// Reads the picture from disk and passes it to the overload that takes bytes. A blank path does
// nothing, while a file that is absent or cannot be opened raises the same error.
void TZUDaTEFAPI::CarregarImagemPinPad(const QString& nomeImagem, const QString& arquivo)
{
    GravarLog(QStringLiteral("CarregarImagemPinPad( ") + nomeImagem + QStringLiteral(", ") + arquivo + QStringLiteral(" )"));
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty())
        return;
    QFile f(nome);
    if (!f.exists())
        DoException(QStringLiteral("Arquivo %1 não Encontrado").arg(nome));
    if (!f.open(QIODevice::ReadOnly))
        DoException(QStringLiteral("Arquivo %1 não Encontrado").arg(nome));
    const QByteArray dados = f.readAll();
    // The format comes from the extension alone, case aside: "logo.PNG" is sent as PNG, and any
    // other suffix as JPG, without looking at the content.
    const bool png = QFileInfo(nome).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    CarregarImagemPinPad(nomeImagem, dados, png ? TZUDaTEFAPIImagemPinPad::imgPNG : TZUDaTEFAPIImagemPinPad::imgJPG);
}

void TZUDaTEFAPI::ExibirQRCodePinPad(const QString& dadosQRCode, const QString& nomeImg, int tamanho)
{
    // Blank data draws no code: an empty message goes to the pin-pad instead.
    if (dadosQRCode.trimmed().isEmpty()) {
        ExibirMensagemPinPad(QString());
        return;
    }
    if (tamanho == 0) {
        quint16 w = 0, h = 0;
        ObterDimensoesVisorPinPad(w, h);
        // Zero means fit the display: the shorter side less 20 pixels. With the default 150 by 150
        // display the code is 130 pixels wide.
        tamanho = std::min(w, h) - 20;
    }
    QString nome = nomeImg.trimmed().left(8);
    nome = nome.leftJustified(8, QLatin1Char('0')).toUpper();
    const QImage modulos = platform::report::qrCodeImage(QChar(0xFEFF) + dadosQRCode, 1);
    // The fast transformation copies the nearest pixel, which keeps the modules pure dark or
    // light; smoothing would leave grey edges that are harder to scan.
    const QImage imagem = modulos.scaled(tamanho, tamanho, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // The picture must be loaded before it is shown, and under the same name, since showing refers
    // to it by name only.
    CarregarImagemPinPad(nome, png, TZUDaTEFAPIImagemPinPad::imgPNG);
    ExibirImagemPinPad(nome);
}

QString TZUDaTEFAPI::NormalizarNomeImagemPinPad(const QString& nome)
{
    // Only ASCII letters and digits survive, so accented letters are dropped, not converted:
    // "logo-01.png" becomes "LOGO01PN", "Promoção" becomes "PROMOO00", and an empty name becomes
    // eight zeros. Normalising a result again leaves it unchanged. Two long names that share their
    // first eight kept characters end up as the same picture.
    QString r;
    for (QChar c : nome)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            r.append(c);
    return r.left(8).leftJustified(8, QLatin1Char('0')).toUpper();
}

} // namespace kiv::payments::tef
