#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include "payments/tef/paygo/ZUDaPayGoCodigos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiv::tef::paygo {

namespace {

qint16 ret(const char* nome)
{
    return CodigoPWRET(QLatin1String(nome).toString()).value_or(0);
}

QString comBarra(const QString& pasta)
{
    const QString t = pasta.trimmed();
    if (t.isEmpty() || t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\')))
        return t;
    return t + QLatin1Char('/');
}

QString traduzir(const QString& texto)
{
    static const char* const nomes[32] = {"NUL", nullptr, "STX", "ETX", nullptr, "ENQ", "ACK", nullptr,
                                          "BS",  "TAB",   "LF",  nullptr, "FF", "CR",  nullptr, nullptr,
                                          nullptr, "WAK", nullptr, nullptr, nullptr, "NAK", nullptr, nullptr,
                                          nullptr, nullptr, nullptr, "ESC", "FS",  "GS",  nullptr, nullptr};
    QString r;
    for (const char byte : texto.toLatin1()) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 32 && b <= 126) {
            r += QLatin1Char(static_cast<char>(b));
        } else if (b == 1) {
            r += QStringLiteral("[SOH]");
        } else if (b < 32 && nomes[b]) {
            r += QLatin1Char('[') + QLatin1String(nomes[b]) + QLatin1Char(']');
        } else {
            r += QLatin1Char('[') + QString::number(b) + QLatin1Char(']');
        }
    }
    return r;
}

} // namespace

TZUDaTEFPGWebAPI::TZUDaTEFPGWebAPI(QString pastaPrograma) : m_pastaPrograma(std::move(pastaPrograma)) {}

TZUDaTEFPGWebAPI::~TZUDaTEFPGWebAPI()
{
    OnGravarLog = nullptr;
    try {
        DesInicializar();
    } catch (const EZUDaTEFErro&) {
        // ending the library on the way out must not throw from a destructor
    }
}

QString TZUDaTEFPGWebAPI::pastaPrograma() const
{
    return comBarra(m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma);
}

void TZUDaTEFPGWebAPI::setPathLib(const QString& valor)
{
    if (m_inicializada)
        GerarErro(QStringLiteral("Biblioteca PGWebLib já foi inicializada"));
    const QString t = valor.trimmed();
    // A full file name keeps only its folder.
    QString pasta = t;
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('/')) && !t.endsWith(QLatin1Char('\\'))
        && !QFileInfo(t).isDir())
        pasta = QFileInfo(t).path();
    pasta = comBarra(pasta);
    if (pasta == m_pathLib)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetPathLib( ") + valor + QStringLiteral(" )"));
    m_pathLib = pasta;
}

void TZUDaTEFPGWebAPI::setDiretorioTrabalho(const QString& valor)
{
    if (valor == m_diretorioTrabalho)
        return;
    if (m_inicializada)
        GerarErro(QStringLiteral("Biblioteca PGWebLib já foi inicializada"));
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetDiretorioTrabalho( ") + valor + QStringLiteral(" )"));
    m_diretorioTrabalho = valor;
}

void TZUDaTEFPGWebAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetInicializada( ") + (v ? QStringLiteral("True") : QStringLiteral("False"))
              + QStringLiteral(" )"));
    v ? Inicializar() : DesInicializar();
}

QString TZUDaTEFPGWebAPI::LibFullName()
{
    if (!m_pathLib.isEmpty()) {
        GravarLog(QStringLiteral("LibFullName: Usando \"PathLib\" informado pela aplicação: ") + m_pathLib);
        return QDir::cleanPath(QFileInfo(m_pathLib).absoluteFilePath()) + QStringLiteral("/PGWebLib.dll");
    }
    // Never a bare name or a path from the environment: both can be changed by any user.
    return pastaPrograma() + QStringLiteral("PGWebLib.dll");
}

void TZUDaTEFPGWebAPI::LoadDLLFunctions()
{
    if (m_lib.carregada())
        return;
    const QString arquivo = LibFullName();
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.LoadDLLFunctions - ") + arquivo);
    try {
        m_lib.carregar(arquivo, [this](const QString& l) { GravarLog(l); });
    } catch (const EZUDaTEFPayGoWeb& e) {
        GerarErro(e.mensagem());
    }
}

void TZUDaTEFPGWebAPI::UnLoadDLLFunctions()
{
    m_lib.descarregar();
}

void TZUDaTEFPGWebAPI::GerarErro(const QString& msg)
{
    if (msg.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFPayGoWeb: ") + msg);
    throw EZUDaTEFPayGoWeb(msg);
}

void TZUDaTEFPGWebAPI::VerificarCarregada()
{
    if (!m_lib.carregada())
        GerarErro(QStringLiteral("Biblioteca PGWebLib ainda NÃO foi carregada"));
}

void TZUDaTEFPGWebAPI::GravarLog(const QString& aString, bool traduz)
{
    if (!OnGravarLog)
        return;
    bool tratado = false;
    OnGravarLog(traduz ? traduzir(aString) : aString, tratado);
}

QString TZUDaTEFPGWebAPI::ObterInfo(quint16 iINFO)
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iGetResult( ") + NomePWINFO(iINFO) + QStringLiteral(" )"));
    QByteArray buffer(10240, '\0');
    const qint16 r = lib().PW_iGetResult(iINFO, buffer.data(), static_cast<unsigned int>(buffer.size()));
    if (r == ret("PWRET_OK")) {
        const QString texto = QString::fromLatin1(buffer.constData());
        GravarLog(QStringLiteral("  ") + texto, true);
        return texto;
    }
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_NODATA"))
        return {};
    if (r == ret("PWRET_NOTINST"))
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == ret("PWRET_BUFOVFLW"))
        GerarErro(QStringLiteral("O valor da informação solicitada não cabe no Buffer alocado"));
    else if (r == ret("PWRET_TRNNOTINIT"))
        GerarErro(QStringLiteral("Não foi iniciada uma Transação"));
    else if (r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(NomePWRET(r));
    return {};
}

QString TZUDaTEFPGWebAPI::ObterMensagemResultado()
{
    return ObterInfo(CodigoPWINFO(u"PWINFO_RESULTMSG").value_or(0));
}

void TZUDaTEFPGWebAPI::Inicializar()
{
    if (m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.Inicializar"));
    const std::pair<bool, const char*> eventos[] = {{static_cast<bool>(OnObtemCampo), "OnObtemCampo"},
                                                    {static_cast<bool>(OnExibeMenu), "OnExibeMenu"},
                                                    {static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
                                                    {static_cast<bool>(OnAguardaPinPad), "OnAguardaPinPad"}};
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            GerarErro(QStringLiteral("Evento %1 não atribuido").arg(QString::fromLatin1(nome)));
    if (!OnExibeQRCode && ExibicaoQRCode == TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
        ExibicaoQRCode = TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad;
    m_diretorioTrabalho = m_diretorioTrabalho.trimmed().isEmpty()
                              ? pastaPrograma() + QStringLiteral("TEF/PGWeb/")
                              : comBarra(m_diretorioTrabalho);
    QDir().mkpath(m_diretorioTrabalho);
    LoadDLLFunctions();
    GravarLog(QStringLiteral("PW_iInit( ") + m_diretorioTrabalho + QStringLiteral(" )"));
    const QByteArray pasta = m_diretorioTrabalho.toLatin1();
    const qint16 r = lib().PW_iInit(pasta.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_WRITERR"))
        GerarErro(QStringLiteral("Falha de gravação no diretório %1").arg(m_diretorioTrabalho));
    else if (r != ret("PWRET_OK") && r != ret("PWRET_INVCALL"))
        GerarErro(ObterMensagemResultado());
    m_inicializada = true;
}

void TZUDaTEFPGWebAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.DesInicializar"));
    if (lib().PW_End)
        lib().PW_End();
    UnLoadDLLFunctions();
    m_inicializada = false;
}

void TZUDaTEFPGWebAPI::ExibirMensagemPinPad(const QString& msgPinPad)
{
    VerificarCarregada();
    QString texto = msgPinPad;
    texto.replace(QLatin1Char('|'), QLatin1Char('\r'));
    GravarLog(QStringLiteral("PW_iPPDisplay( ") + texto + QStringLiteral(" )"));
    const QByteArray bytes = texto.toLatin1();
    const qint16 r = lib().PW_iPPDisplay(bytes.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r != ret("PWRET_OK"))
        GerarErro(ObterMensagemResultado());
}

} // namespace kiv::tef::paygo
