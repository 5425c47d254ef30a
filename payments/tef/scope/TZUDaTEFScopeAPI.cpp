#include "payments/tef/scope/TZUDaTEFScopeAPI.h"

#include "payments/tef/scope/ScopeTextos.h"
#include "platform/text/Numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

namespace kiv::payments::tef::scope {

namespace {

QString boolTexto(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// The folder part of a path (up to its last separator), with the separator.
QString pastaDe(const QString& valor)
{
    const int i = valor.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return {};
    return valor.left(i + 1);
}

QString codigoFormatado(const QString& v, int digitos)
{
    if (v.isEmpty())
        return {};
    return QString::asprintf("%.*d", digitos, platform::intOrZero(v));
}

// "scope.ini" kept in memory in its own order; names compared without case, as the library does.
class Ini {
public:
    struct Secao {
        QString nome;
        QStringList linhas;
    };

    explicit Ini(QString arquivo) : m_arquivo(std::move(arquivo))
    {
        QFile f(m_arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QStringList linhas = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        for (QString l : linhas) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            const QString t = l.trimmed();
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
                m_secoes.append({t.mid(1, t.size() - 2).trimmed(), {}});
                continue;
            }
            if (t.isEmpty())
                continue;
            if (m_secoes.isEmpty())
                m_secoes.append({QString(), {}});
            m_secoes.last().linhas.append(l);
        }
    }

    [[nodiscard]] QStringList secoes() const
    {
        QStringList r;
        for (const Secao& s : m_secoes)
            r << s.nome;
        return r;
    }
    [[nodiscard]] bool tem(const QString& secao, const QString& chave) const { return indice(secao, chave) >= 0; }
    [[nodiscard]] QString le(const QString& secao, const QString& chave) const
    {
        const Secao* s = achar(secao);
        const int i = indice(secao, chave);
        if (!s || i < 0)
            return {};
        const QString& l = s->linhas.at(i);
        return l.mid(l.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    void grava(const QString& secao, const QString& chave, const QString& valor)
    {
        Secao* s = achar(secao);
        if (!s) {
            m_secoes.append({secao, {}});
            s = &m_secoes.last();
        }
        const int i = indice(secao, chave);
        const QString linha = chave + QLatin1Char('=') + valor;
        if (i >= 0)
            s->linhas[i] = linha;
        else
            s->linhas.append(linha);
    }
    void gravaSeFaltar(const QString& secao, const QString& chave, const QString& valor)
    {
        if (!tem(secao, chave))
            grava(secao, chave, valor);
    }
    void apaga(const QString& secao, const QString& chave)
    {
        Secao* s = achar(secao);
        const int i = indice(secao, chave);
        if (s && i >= 0)
            s->linhas.removeAt(i);
    }
    void apagaSecao(const QString& secao)
    {
        for (int i = 0; i < m_secoes.size(); ++i)
            if (m_secoes.at(i).nome.compare(secao, Qt::CaseInsensitive) == 0) {
                m_secoes.removeAt(i);
                return;
            }
    }
    void salvar() const
    {
        QString texto;
        for (const Secao& s : m_secoes) {
            if (!s.nome.isEmpty() || !s.linhas.isEmpty())
                texto += QLatin1Char('[') + s.nome + QStringLiteral("]\r\n");
            for (const QString& l : s.linhas)
                texto += l + QStringLiteral("\r\n");
            texto += QStringLiteral("\r\n");
        }
        QSaveFile f(m_arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto.toLatin1()) < 0 || !f.commit())
            throw EZUDaTEFScopeAPI(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_arquivo));
    }

private:
    [[nodiscard]] const Secao* achar(const QString& nome) const
    {
        for (const Secao& s : m_secoes)
            if (s.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
    Secao* achar(const QString& nome) { return const_cast<Secao*>(std::as_const(*this).achar(nome)); }
    [[nodiscard]] int indice(const QString& secao, const QString& chave) const
    {
        const Secao* s = achar(secao);
        if (!s)
            return -1;
        for (int i = 0; i < s->linhas.size(); ++i) {
            const QString& l = s->linhas.at(i);
            const int p = l.indexOf(QLatin1Char('='));
            if (p >= 0 && l.left(p).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QString m_arquivo;
    QList<Secao> m_secoes;
};

bool secaoServidor(const QString& nome)
{
    static const QRegularExpression oitoDigitos(QStringLiteral("^\\d{8}$"));
    return oitoDigitos.match(nome).hasMatch();
}

const char* const kNomesControle[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

struct Entrada {
    const char* nome;
    void (*atribuir)(ScopeFuncoes&, QFunctionPointer);
};

#define KIV_ENTRADA(nome)                                                                                     \
    Entrada{#nome, [](ScopeFuncoes& f, QFunctionPointer p) { f.nome = reinterpret_cast<decltype(f.nome)>(p); }}

const Entrada kEntradas[] = {
    KIV_ENTRADA(ScopeOpen), KIV_ENTRADA(ScopeClose), KIV_ENTRADA(ScopeVersao), KIV_ENTRADA(ScopeCompraCartaoCredito),
    KIV_ENTRADA(ScopeAbreSessaoTEF), KIV_ENTRADA(ScopeSetAplColeta), KIV_ENTRADA(ScopeStatus),
    KIV_ENTRADA(ScopeStartLog), KIV_ENTRADA(ScopeStopLog), KIV_ENTRADA(ScopeGetParam), KIV_ENTRADA(ScopeGetParamExt),
    KIV_ENTRADA(ScopeResumeParam), KIV_ENTRADA(ScopeGetLastMsg), KIV_ENTRADA(ScopeGetCheque),
    KIV_ENTRADA(ScopeGetCupomEx), KIV_ENTRADA(ScopeFechaSessaoTEF), KIV_ENTRADA(ScopeConsultaCDC),
    KIV_ENTRADA(ScopeCompraCartaoDebito), KIV_ENTRADA(ScopeConsultaCheque), KIV_ENTRADA(ScopeCancelamento),
    KIV_ENTRADA(ScopeReimpressaoOffLine), KIV_ENTRADA(ScopeResumoVendas), KIV_ENTRADA(ScopeObtemCampoExt),
    KIV_ENTRADA(ScopeObtemCampoExt2), KIV_ENTRADA(ScopeObtemCampoExt3), KIV_ENTRADA(ScopeObtemHandle),
    KIV_ENTRADA(ScopePagamento), KIV_ENTRADA(ScopePagamentoConta), KIV_ENTRADA(ScopeCarteiraVirtualEx),
    KIV_ENTRADA(ScopeCarteiraVirtualEx2), KIV_ENTRADA(ScopeRecargaCelular), KIV_ENTRADA(ScopePreAutorizacaoCredito),
    KIV_ENTRADA(ScopeRecuperaOperadorasRecCel), KIV_ENTRADA(ScopeRecuperaValoresRecCel), KIV_ENTRADA(ScopeConfigura),
    KIV_ENTRADA(ScopeValidaInterfacePP), KIV_ENTRADA(ScopeConsultaPP), KIV_ENTRADA(ScopeMenuRecuperaItens),
    KIV_ENTRADA(ScopeMenuSelecionaItem), KIV_ENTRADA(ScopePPOpen), KIV_ENTRADA(ScopePPOpenSecure),
    KIV_ENTRADA(ScopePPClose), KIV_ENTRADA(ScopePPGetCOMPort), KIV_ENTRADA(ScopePPStartGetData),
    KIV_ENTRADA(ScopePPGetData), KIV_ENTRADA(ScopePPAbort), KIV_ENTRADA(ScopePPStartOptionMenu),
    KIV_ENTRADA(ScopePPOptionMenu), KIV_ENTRADA(ScopePPDisplay), KIV_ENTRADA(ScopeMenu),
    KIV_ENTRADA(ScopeObtemConsultaValeGas), KIV_ENTRADA(ScopePPMMFileList), KIV_ENTRADA(ScopePPMMFileLoad),
    KIV_ENTRADA(ScopePPMMDisplayImage), KIV_ENTRADA(ScopePPMMFileDelete), KIV_ENTRADA(ScopePPGetInfoEx),
};
static_assert(std::size(kEntradas) == 56);

#undef KIV_ENTRADA

} // namespace

QString nomeEnum(TZUDaTEFScopeTerminalMensagem v)
{
    static const char* const n[] = {"tmTodas", "tmOperador", "tmCliente"};
    return QString::fromLatin1(n[static_cast<int>(v)]);
}

QString nomeEnum(TZUDaTEFScopeEstadoOperacao v)
{
    static const char* const n[] = {"scoestFluxoAPI",        "scoestAguardaUsuario", "scoestPinPad",
                                    "scoestPinPadLerCartao", "scoestPinPadDigitacao", "scoestRemoveCartao",
                                    "scoestLeituraQRCode"};
    return QString::fromLatin1(n[static_cast<int>(v)]);
}

QString nomeEnum(TZUDaTEFScopeOperacao v)
{
    static const char* const n[] = {"scoNone", "scoMenu",   "scoCredito",   "scoDebito",    "scoCarteiraVirtual",
                                    "scoPagto", "scoConsCDC", "scoCheque",   "scoCanc",      "scoReimpComp",
                                    "scoResVenda", "scoRecargaCel", "scoPreAutCredito"};
    return QString::fromLatin1(n[static_cast<int>(v)]);
}

TZUDaTEFScopeAPI::TZUDaTEFScopeAPI(QString pastaPrograma)
    : m_pastaPrograma(std::move(pastaPrograma)), m_nomeLib(QStringLiteral("scopeapi.dll"))
{
    Aguardar = [](int ms) {
        // The window thread waits here: its messages keep being handled.
        const qint64 fim = QDateTime::currentMSecsSinceEpoch() + ms;
        while (QDateTime::currentMSecsSinceEpoch() < fim) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    };
    Relogio = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

TZUDaTEFScopeAPI::~TZUDaTEFScopeAPI()
{
    OnGravarLog = nullptr;
    OnExibeMensagem = nullptr;
    try {
        DesInicializar();
    } catch (...) {
        // the library could not close; nothing more can be done while the object goes
    }
}

void TZUDaTEFScopeAPI::doException(const QString& mensagem)
{
    if (mensagem.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFScopeAPI: ") + mensagem);
    throw EZUDaTEFScopeAPI(mensagem);
}

void TZUDaTEFScopeAPI::verificarNaoInicializada()
{
    if (m_inicializada)
        doException(QStringLiteral("Biblioteca ScopeAPI já foi inicializada"));
}

void TZUDaTEFScopeAPI::verificarCarregada()
{
    if (!m_carregada)
        doException(QStringLiteral("Biblioteca ScopeAPI ainda NÃO foi carregada"));
}

void TZUDaTEFScopeAPI::setPathLib(const QString& v)
{
    if (v == m_pathLib)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.SetPathLib( ") + v + QStringLiteral(" )"));
    verificarNaoInicializada();
    m_pathLib = pastaDe(v);
}

void TZUDaTEFScopeAPI::setNomeLib(const QString& v)
{
    verificarNaoInicializada();
    m_nomeLib = v.trimmed().isEmpty() ? QStringLiteral("scopeapi.dll") : QFileInfo(v.trimmed()).fileName();
}

void TZUDaTEFScopeAPI::setDiretorioTrabalho(const QString& v)
{
    if (v == m_diretorioTrabalho)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.SetDiretorioTrabalho( ") + v + QStringLiteral(" )"));
    verificarNaoInicializada();
    m_diretorioTrabalho = pastaDe(v);
}

void TZUDaTEFScopeAPI::setControleConexao(bool v)
{
    if (v == m_controleConexao)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.SetControleConexao( ") + boolTexto(v) + QStringLiteral(" )"));
    verificarNaoInicializada();
    m_controleConexao = v;
}

void TZUDaTEFScopeAPI::setGravarLogScope(bool v)
{
    if (v == m_gravarLogScope)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.SetGravarLogScope( ") + boolTexto(v) + QStringLiteral(" )"));
    verificarNaoInicializada();
    m_gravarLogScope = v;
}

void TZUDaTEFScopeAPI::setEmpresa(const QString& v)
{
    verificarNaoInicializada();
    m_empresa = codigoFormatado(v, 4);
}

void TZUDaTEFScopeAPI::setFilial(const QString& v)
{
    verificarNaoInicializada();
    m_filial = codigoFormatado(v, 4);
}

void TZUDaTEFScopeAPI::setPDV(const QString& v)
{
    verificarNaoInicializada();
    m_pdv = codigoFormatado(v, 3);
}

void TZUDaTEFScopeAPI::setEnderecoIP(const QString& v)
{
    verificarNaoInicializada();
    m_enderecoIP = v.trimmed();
}

void TZUDaTEFScopeAPI::setPortaTCP(const QString& v)
{
    verificarNaoInicializada();
    m_portaTCP = v.trimmed();
}

void TZUDaTEFScopeAPI::setVersaoAutomacao(const QString& v)
{
    if (v == m_versaoAutomacao)
        return;
    if (v.trimmed().isEmpty()) {
        m_versaoAutomacao.clear();
        return;
    }
    const QString t = v.left(10).toUpper();
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}[A-Z0-9]{4}[0-9]{4}$"));
    if (!forma.match(t).hasMatch())
        doException(QStringLiteral("Versão Automação deve ser:\r\nRRAAAACCCC, onde:\r\nRR - Release Certificação "
                                   "TEF\r\nAAAA - Nome da Automação\r\nCCCC - Código do Memorando\r\nExemplo: "
                                   "\"01REZI0000\""));
    m_versaoAutomacao = t;
}

void TZUDaTEFScopeAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.SetInicializada( ") + boolTexto(v) + QStringLiteral(" )"));
    v ? Inicializar() : DesInicializar();
}

void TZUDaTEFScopeAPI::GravarLog(const QString& aString, bool traduz)
{
    if (!OnGravarLog)
        return;
    QString linha = aString;
    if (traduz) {
        QString t;
        for (QChar c : aString) {
            if (c.unicode() < 32)
                t += QLatin1Char('[') + QLatin1String(kNomesControle[c.unicode()]) + QLatin1Char(']');
            else
                t += c;
        }
        linha = t;
    }
    bool tratado = false;
    OnGravarLog(linha, tratado);
}

void TZUDaTEFScopeAPI::logRetorno(qint64 ret, const QString& extra)
{
    GravarLog(QStringLiteral("  ret: ") + QString::number(ret) + extra);
}

QString TZUDaTEFScopeAPI::GetLibFullPath()
{
    if (m_pathLib.isEmpty())
        return {};
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.GetLibFullPath: Usando \"PathLib\" informado pela aplicação: ")
              + m_pathLib);
    return m_pathLib + m_nomeLib;
}

QString TZUDaTEFScopeAPI::ArquivoIni()
{
    const QString lib = GetLibFullPath();
    return pastaDe(lib) + QStringLiteral("scope.ini");
}

QString TZUDaTEFScopeAPI::verificarCaminhoLib()
{
    // Only a full path from the settings: a bare name would let the search order pick any file.
    const QString caminho = GetLibFullPath();
    if (caminho.isEmpty() || !QFileInfo(caminho).isAbsolute())
        doException(QStringLiteral("Caminho completo da biblioteca %1 não informado nas configurações do TEF")
                        .arg(m_nomeLib));
    return caminho;
}

void TZUDaTEFScopeAPI::LoadLibFunctions()
{
    if (m_carregada)
        return;
    const QString caminho = verificarCaminhoLib();
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.LoadLibFunctions - ") + caminho);
    for (const Entrada& e : kEntradas) {
        GravarLog(QStringLiteral("   ") + QString::fromLatin1(e.nome));
        const QString nome = QString::fromLatin1(e.nome);
        if (!m_lib.isLoaded()) {
            m_lib.setFileName(caminho);
            if (!QFileInfo(caminho).isFile() || !m_lib.load())
                doException(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(nome, caminho));
        }
        const QFunctionPointer p = m_lib.resolve(e.nome);
        if (!p) {
            if (nome == QLatin1String("ScopeGetParamExt")) {
                GravarLog(QStringLiteral("     Método não obrigatório: %1 não encontrado na biblioteca: %2")
                              .arg(nome, caminho));
                continue;
            }
            m_f = ScopeFuncoes();
            m_lib.unload();
            doException(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(nome, caminho));
        }
        e.atribuir(m_f, p);
    }
    m_carregada = true;
}

void TZUDaTEFScopeAPI::UnLoadLibFunctions()
{
    if (!m_carregada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.UnLoadLibFunctions"));
    m_lib.unload();
    m_f = ScopeFuncoes();
    m_carregada = false;
}

void TZUDaTEFScopeAPI::prepararDiretorioTrabalho()
{
    if (m_diretorioTrabalho.isEmpty()) {
        const QString programa = m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma;
        m_diretorioTrabalho = QDir::cleanPath(programa) + QStringLiteral("/TEF/ScopeAPI/");
    }
    QDir().mkpath(m_diretorioTrabalho);
    if (!QFileInfo(m_diretorioTrabalho).isDir())
        doException(QStringLiteral("Diretório de Trabalho não encontrado: %1").arg(m_diretorioTrabalho));
}

void TZUDaTEFScopeAPI::ConfigurarScopeIni()
{
    Ini ini(ArquivoIni());
    const bool filtro = !m_empresa.isEmpty() && !m_filial.isEmpty();
    const QString sn[] = {QStringLiteral("n"), QStringLiteral("s")};
    bool achou = false;
    for (const QString& secao : ini.secoes()) {
        if (!secaoServidor(secao))
            continue;
        if (filtro && (secao.left(4) != m_empresa || secao.mid(4) != m_filial)) {
            ini.apagaSecao(secao);
            ini.salvar();
            continue;
        }
        if (!m_enderecoIP.isEmpty())
            ini.grava(secao, QStringLiteral("Name"), m_enderecoIP);
        else if (!ini.tem(secao, QStringLiteral("Name")))
            doException(QStringLiteral("Endereço do Servidor não encontrado em scope.ini"));
        if (!m_portaTCP.isEmpty())
            ini.grava(secao, QStringLiteral("Port"), m_portaTCP);
        else
            ini.gravaSeFaltar(secao, QStringLiteral("Port"), QStringLiteral("2046"));
        ini.gravaSeFaltar(secao, QStringLiteral("TimeOutAdm"), QStringLiteral("120"));
        ini.gravaSeFaltar(secao, QStringLiteral("VersaoAutomacao"),
                          m_versaoAutomacao.isEmpty() ? QStringLiteral("01ZUDA0000") : m_versaoAutomacao);
        ini.gravaSeFaltar(secao, QStringLiteral("CupomReduzido"), sn[CupomReduzido]);
        for (const auto& [chave, valor] : {std::pair{"ThinClient", "s"}, std::pair{"CRTYPE", "1"},
                                           std::pair{"ExibeQRcode", "s"}}) {
            if (UsarScopeClientConnector)
                ini.gravaSeFaltar(secao, QString::fromLatin1(chave), QString::fromLatin1(valor));
            else
                ini.apaga(secao, QString::fromLatin1(chave));
        }
        achou = true;
        break;
    }
    if (!achou) {
        if (m_enderecoIP.isEmpty())
            doException(QStringLiteral("Endereço do Servidor não informada em \"EnderecoIP\""));
        const QString secao = (m_empresa.isEmpty() ? QStringLiteral("0001") : m_empresa)
                              + (m_filial.isEmpty() ? QStringLiteral("0001") : m_filial);
        ini.grava(secao, QStringLiteral("Name"), m_enderecoIP);
        ini.grava(secao, QStringLiteral("Port"), m_portaTCP.isEmpty() ? QStringLiteral("2046") : m_portaTCP);
        ini.grava(secao, QStringLiteral("TimeOutAdm"), QStringLiteral("120"));
        ini.grava(secao, QStringLiteral("VersaoAutomacao"), m_versaoAutomacao);
        ini.grava(secao, QStringLiteral("CupomReduzido"), sn[CupomReduzido]);
        ini.grava(secao, QStringLiteral("WKPAN"), sn[PinPadSeguro]);
        if (m_enderecoIP == QLatin1String("127.0.0.1") || m_enderecoIP.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            ini.grava(secao, QStringLiteral("ThinClient"), QStringLiteral("s"));
        ini.grava(secao, QStringLiteral("CRTYPE"), QStringLiteral("1"));
        ini.grava(secao, QStringLiteral("ExibeQRcode"), QStringLiteral("s"));
    }
    ini.gravaSeFaltar(QStringLiteral("PINDPAD"), QStringLiteral("TamMinDados"), QStringLiteral("4"));
    ini.gravaSeFaltar(QStringLiteral("PPCOMP"), QStringLiteral("NaoAbrirDigitado"), sn[!PermitirCartaoDigitado]);
    ini.grava(QStringLiteral("SCOPEAPI"), QStringLiteral("ArqControlPath"), m_diretorioTrabalho + QStringLiteral("control"));
    if (m_gravarLogScope)
        for (const char* s : {"SCOPELOGAPI", "SCOPELOGPRF", "SCOPELOGSRL"}) {
            const QString secao = QString::fromLatin1(s);
            ini.gravaSeFaltar(secao, QStringLiteral("TraceLevel"), QStringLiteral("8"));
            ini.gravaSeFaltar(secao, QStringLiteral("LogFiles"), QStringLiteral("4"));
            ini.gravaSeFaltar(secao, QStringLiteral("LogSize"), QStringLiteral("3072000"));
            ini.grava(secao, QStringLiteral("LogPath"), m_diretorioTrabalho + QStringLiteral("logs"));
        }
    ini.salvar();
}

void TZUDaTEFScopeAPI::Inicializar()
{
    if (m_inicializada)
        return;
    m_conectado = false;
    m_sessaoAberta = false;
    m_infoPinPad.clear();
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.Inicializar"));
    const std::pair<bool, const char*> eventos[] = {
        {static_cast<bool>(OnTransacaoEmAndamento), "OnTransacaoEmAndamento"},
        {static_cast<bool>(OnExibeMenu), "OnExibeMenu"},
        {static_cast<bool>(OnPerguntaCampo), "OnPerguntaCampo"},
        {static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
        {static_cast<bool>(OnExibeQRCode), "OnExibeQRCode"}};
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            doException(QStringLiteral("Evento %1 não atribuido").arg(QString::fromLatin1(nome)));
    prepararDiretorioTrabalho();
    verificarCaminhoLib();
    ConfigurarScopeIni();
    LoadLibFunctions();
    try {
        if (m_gravarLogScope) {
            GravarLog(QStringLiteral("ScopeStartLog()"));
            logRetorno(m_f.ScopeStartLog());
        }
        AbrirPinPad();
        m_inicializada = true;
    } catch (...) {
        try {
            Desconectar();
        } catch (...) {
            // the first failure is the one the caller needs to see
        }
        throw;
    }
}

void TZUDaTEFScopeAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFScopeAPI.DesInicializar"));
    FecharSessaoTEF();
    Desconectar();
    FecharPinPad();
    if (m_gravarLogScope) {
        GravarLog(QStringLiteral("ScopeStopLog()"));
        logRetorno(m_f.ScopeStopLog());
    }
    UnLoadLibFunctions();
    m_inicializada = false;
}

void TZUDaTEFScopeAPI::Conectar(bool verificarSessaoAnterior)
{
    if (m_conectado)
        return;
    verificarCarregada();
    QString empresa, filial;
    {
        Ini ini(ArquivoIni());
        for (const QString& s : ini.secoes())
            if (secaoServidor(s)) {
                empresa = s.left(4);
                filial = s.mid(4);
                break;
            }
    }
    const QString pdv = m_pdv.isEmpty() ? QStringLiteral("001") : m_pdv;
    GravarLog(QStringLiteral("ScopeOpen( 2, ") + empresa + QStringLiteral(", ") + filial + QStringLiteral(", ") + pdv
              + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopeOpen("2", empresa.toLatin1().constData(), filial.toLatin1().constData(),
                                           pdv.toLatin1().constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
    m_conectado = true;
    configurarColeta();
    if (verificarSessaoAnterior)
        VerificaSessaoTEFAnterior();
}

void TZUDaTEFScopeAPI::configurarColeta()
{
    GravarLog(QStringLiteral("ScopeSetAplColeta()"));
    logRetorno(m_f.ScopeSetAplColeta());
    const std::pair<int, bool> parametros[] = {{1, PermitirCancelarOperacaoPinPad}, {4, !PermitirCartaoDigitado},
                                               {8, true},                           {16, false},
                                               {32, false},                         {128, ConfirmarTransacoesPendentes},
                                               {256, PermitirSaque}};
    for (const auto& [numero, valor] : parametros) {
        GravarLog(QStringLiteral("ScopeConfigura( %1, %2 )").arg(numero).arg(valor ? 1 : 0));
        logRetorno(m_f.ScopeConfigura(numero, valor ? 1 : 0));
    }
}

void TZUDaTEFScopeAPI::VerificaSessaoTEFAnterior()
{
    GravarLog(QStringLiteral("VerificaSessaoTEFAnterior"));
    bool desfeita = false;
    FecharSessaoTEF(ConfirmarTransacoesPendentes, desfeita, true);
    if (desfeita) {
        exibirMensagem(QStringLiteral("A TRANSAÇÃO TEF ANTERIOR FOI DESFEITA.\r\nRETER O CUPOM TEF."),
                       TZUDaTEFScopeTerminalMensagem::tmOperador, 0);
        exibirMensagem(QString(), TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
    }
}

void TZUDaTEFScopeAPI::Desconectar()
{
    if (!m_conectado)
        return;
    GravarLog(QStringLiteral("ScopeClose()"));
    const std::int32_t ret = m_f.ScopeClose();
    logRetorno(ret);
    if (ret != 0 && ret != 65025)
        TratarErroScope(ret);
    m_conectado = false;
}

void TZUDaTEFScopeAPI::garantirConexao()
{
    if (m_conectado)
        return;
    if (!m_controleConexao)
        doException(QStringLiteral("Não conectado ao Servidor Scope"));
    Conectar(true);
}

void TZUDaTEFScopeAPI::AbrirSessaoTEF()
{
    if (m_sessaoAberta)
        return;
    verificarCarregada();
    garantirConexao();
    exibirMensagem(QStringLiteral("Iniciando sessão TEF"), TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
    GravarLog(QStringLiteral("ScopeAbreSessaoTEF()"));
    const std::int32_t ret = m_f.ScopeAbreSessaoTEF();
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
    exibirMensagem(QString(), TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
    m_sessaoAberta = true;
}

void TZUDaTEFScopeAPI::LiberarSessaoPendente()
{
    if (!m_sessaoAberta)
        return;
    GravarLog(QStringLiteral("LiberarSessaoPendente"));
    m_sessaoAberta = false;
}

void TZUDaTEFScopeAPI::FecharSessaoTEF()
{
    bool desfeita = false;
    FecharSessaoTEF(true, desfeita, true);
}

void TZUDaTEFScopeAPI::FecharSessaoTEF(bool confirmar, bool& transacaoFoiDesfeita, bool verificaSessaoAberta)
{
    transacaoFoiDesfeita = false;
    if (verificaSessaoAberta && !m_sessaoAberta)
        return;
    verificarCarregada();
    Conectar(verificaSessaoAberta);
    std::uint8_t desfez = 0;
    GravarLog(QStringLiteral("ScopeFechaSessaoTEF( %1 )").arg(confirmar ? 1 : 0));
    const std::int32_t ret = m_f.ScopeFechaSessaoTEF(confirmar ? 1 : 0, &desfez);
    logRetorno(ret, QStringLiteral(", DesfezTEF: ") + QString::number(desfez));
    if (ret != 0)
        TratarErroScope(ret);
    transacaoFoiDesfeita = desfez == 1;
    if (transacaoFoiDesfeita)
        GravarLog(QStringLiteral("  ATENÇÃO: A Ultima Transação foi desfeita"));
    m_sessaoAberta = false;
    if (m_controleConexao)
        Desconectar();
}

int TZUDaTEFScopeAPI::portaPinPad()
{
    int porta = platform::intOrZero(PortaPinPad);
    if (porta != 0)
        return porta;
    const QString texto = AcharPortaPinPad();
    porta = platform::intOrZero(texto);
    if (porta == 0 && !texto.isEmpty()) {
        Ini ini(ArquivoIni());
        ini.grava(QStringLiteral("PPCOMP"), QStringLiteral("SerialNumPorts"), QStringLiteral("1"));
        ini.grava(QStringLiteral("PPCOMP"), QStringLiteral("SerialPort0"), texto);
        ini.salvar();
        porta = 1;
    }
    return porta;
}

void TZUDaTEFScopeAPI::AbrirPinPad()
{
    Desconectar();
    GravarLog(QStringLiteral("AbrirPinPad"));
    GravarLog(QStringLiteral("ScopeValidaInterfacePP( %1 )").arg(InterfacePinPad));
    std::int32_t ret = m_f.ScopeValidaInterfacePP(static_cast<std::uint8_t>(InterfacePinPad));
    logRetorno(ret);
    if (ret != 0)
        TratarErroPinPad(ret);
    const auto fim = [this] {
        if (m_controleConexao)
            Desconectar();
    };
    try {
        Conectar(true);
        std::uint8_t config = 0, exclusivo = 0, porta = 0;
        GravarLog(QStringLiteral("ScopeConsultaPP()"));
        ret = m_f.ScopeConsultaPP(&config, &exclusivo, &porta);
        if (ret == 65431) {
            config = 2;
            exclusivo = 0;
            porta = 0;
        }
        logRetorno(ret, QStringLiteral(", Config:%1, Exclusivo:%2, Porta:%3").arg(config).arg(exclusivo).arg(porta));
        if (ret != 0 && ret != 65431)
            TratarErroPinPad(ret);
        if (exclusivo == 0) {
            int p = portaPinPad();
            if (p == 0)
                p = porta;
            if (config == 2)
                PinPadSeguro = true;
            if (PinPadSeguro) {
                GravarLog(QStringLiteral("ScopePPOpenSecure( %1, %2 )").arg(p != 0 ? 1 : 0).arg(p));
                ret = m_f.ScopePPOpenSecure(p != 0 ? 1 : 0, QByteArray::number(p).constData());
            } else {
                GravarLog(QStringLiteral("ScopePPOpen( %1 )").arg(p));
                ret = m_f.ScopePPOpen(static_cast<std::uint8_t>(p));
            }
            logRetorno(ret);
            if (ret != 0)
                TratarErroPinPad(ret);
        }
    } catch (...) {
        try {
            fim();
        } catch (...) {
            // the pin-pad's failure is the one to report
        }
        throw;
    }
    fim();
}

void TZUDaTEFScopeAPI::FecharPinPad()
{
    if (InterfacePinPad == 0 || !m_carregada)
        return;
    const QByteArray texto = TextoDisplay(MsgPinPad);
    GravarLog(QStringLiteral("ScopePPClose( ") + QString::fromLatin1(texto) + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopePPClose(texto.constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroPinPad(ret);
}

QByteArray TZUDaTEFScopeAPI::TextoDisplay(const QString& texto)
{
    int p = texto.indexOf(QLatin1Char('|'));
    QString l1, l2;
    if (p >= 0) {
        l1 = texto.left(p);
        l2 = texto.mid(p + 1);
    } else {
        l1 = texto.left(16);
        l2 = texto.mid(16);
    }
    return (l1.left(16).leftJustified(16, QLatin1Char(' ')) + l2.left(16).leftJustified(16, QLatin1Char(' ')))
        .toLatin1();
}

QString TZUDaTEFScopeAPI::AcharPortaPinPad()
{
    verificarCarregada();
    char buffer[48] = {};
    GravarLog(QStringLiteral("ScopePPGetCOMPort()"));
    const std::int32_t ret = m_f.ScopePPGetCOMPort(buffer);
    logRetorno(ret);
    if (ret != 0)
        return {};
    const QString t = textoCampo(buffer);
    GravarLog(QStringLiteral("  Result: ") + t);
    return t;
}

void TZUDaTEFScopeAPI::ExibirMensagemPinPad(const QString& msgPinPad)
{
    verificarCarregada();
    const QByteArray texto = TextoDisplay(msgPinPad);
    GravarLog(QStringLiteral("ScopePPDisplay( ") + QString::fromLatin1(texto) + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopePPDisplay(texto.constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroPinPad(ret);
}

void TZUDaTEFScopeAPI::aguardar()
{
    if (Aguardar)
        Aguardar(m_intervaloColeta);
}

qint64 TZUDaTEFScopeAPI::agora()
{
    return Relogio ? Relogio() : QDateTime::currentMSecsSinceEpoch();
}

std::int32_t TZUDaTEFScopeAPI::aguardarPinPad(const std::function<std::int32_t()>& consulta, int timeOut)
{
    const qint64 fim = agora() + timeOut;
    std::int32_t ret = 1;
    while (ret == 1 && agora() < fim) {
        ret = consulta();
        aguardar();
    }
    if (ret == 1) {
        GravarLog(QStringLiteral("ScopePPAbort()"));
        const std::int32_t r = m_f.ScopePPAbort();
        logRetorno(r);
        if (r != 0)
            TratarErroPinPad(r);
        ret = 12;
    }
    return ret;
}

QString TZUDaTEFScopeAPI::ObterDadoPinPad(quint16 dado, quint16 minLen, quint16 maxLen, int timeOutMiliSec)
{
    verificarCarregada();
    GravarLog(QStringLiteral("ScopePPStartGetData( %1, %2, %3 )").arg(dado).arg(minLen).arg(maxLen));
    std::int32_t ret = m_f.ScopePPStartGetData(dado, minLen, maxLen);
    logRetorno(ret);
    if (ret != 0)
        TratarErroPinPad(ret);
    char buffer[1024] = {};
    ret = aguardarPinPad(
        [&] {
            std::memset(buffer, 0, sizeof buffer);
            const std::int32_t r = m_f.ScopePPGetData(sizeof buffer, buffer);
            // what the customer keyed stays out of the log
            GravarLog(QStringLiteral("ScopePPGetData( 1024 )  ret: ") + QString::number(r));
            return r;
        },
        timeOutMiliSec);
    if (ret == 0)
        return textoCampo(buffer);
    if (ret != 13)
        TratarErroPinPad(ret);
    return {};
}

int TZUDaTEFScopeAPI::MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOutMiliSec)
{
    verificarCarregada();
    QString lista;
    for (const QString& o : opcoes) {
        const QString cortada = o.left(24);
        lista += QString::asprintf("%.2d", static_cast<int>(cortada.size())) + cortada;
    }
    GravarLog(QStringLiteral("ScopePPStartOptionMenu( ") + titulo + QStringLiteral(", ") + lista + QStringLiteral(" )"));
    std::int32_t ret = m_f.ScopePPStartOptionMenu(titulo.toLatin1().constData(), lista.toLatin1().constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroPinPad(ret);
    char buffer[10] = {};
    ret = aguardarPinPad(
        [&] {
            std::memset(buffer, 0, sizeof buffer);
            GravarLog(QStringLiteral("ScopePPOptionMenu()"));
            const std::int32_t r = m_f.ScopePPOptionMenu(buffer);
            logRetorno(r);
            return r;
        },
        timeOutMiliSec);
    if (ret == 0) {
        bool ok = false;
        const int i = textoCampo(buffer).trimmed().toInt(&ok);
        return ok ? i : -1;
    }
    if (ret != 13)
        TratarErroPinPad(ret);
    return -1;
}

void TZUDaTEFScopeAPI::ObterListaImagensPinPad(QStringList& aLista)
{
    verificarCarregada();
    std::vector<char> buffer(2048, '\0');
    std::int32_t tam = 0;
    GravarLog(QStringLiteral("ScopePPMMFileList()"));
    const std::int32_t ret = m_f.ScopePPMMFileList(buffer.data(), &tam);
    logRetorno(ret, QStringLiteral(", tam: ") + QString::number(tam));
    if (ret != 0)
        TratarErroScope(ret);
    const QString t = textoCampo(buffer.data(), buffer.size());
    aLista.clear();
    for (int i = 0; i < t.size(); i += 8)
        aLista << t.mid(i, 8);
}

void TZUDaTEFScopeAPI::CarregarImagemPinPad(const QString& nomeImagem, const QString& arquivo)
{
    verificarCarregada();
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty())
        return;
    if (!QFileInfo::exists(nome))
        doException(QStringLiteral("Arquivo: %1 não encontrado").arg(nome));
    const QFileInfo info(nome);
    ScopeCargaImagem r;
    std::memset(&r, 0, sizeof r);
    r.Versao = 1;
    copiarCampo(r.Nome, nomeImagem.toLatin1());
    r.Tipo = info.suffix().toLower() == QLatin1String("png") ? '1' : '2';
    copiarCampo(r.Arquivo, info.fileName().toLatin1());
    copiarCampo(r.Pasta, pastaDe(info.absoluteFilePath()).toLatin1());
    GravarLog(QStringLiteral("ScopePPMMFileLoad( ") + nomeImagem + QStringLiteral(", ") + nome + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopePPMMFileLoad(&r);
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
}

void TZUDaTEFScopeAPI::ExibirImagemPinPad(const QString& nomeImagem)
{
    verificarCarregada();
    GravarLog(QStringLiteral("ScopePPMMDisplayImage( ") + nomeImagem + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopePPMMDisplayImage(nomeImagem.toLatin1().constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
}

void TZUDaTEFScopeAPI::ApagarImagemPinPad(const QString& nomeImagem)
{
    verificarCarregada();
    GravarLog(QStringLiteral("ScopePPMMFileDelete( ") + nomeImagem + QStringLiteral(" )"));
    const std::int32_t ret = m_f.ScopePPMMFileDelete(nomeImagem.toLatin1().constData());
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
}

QString TZUDaTEFScopeAPI::ObterInformacoesPinPad()
{
    verificarCarregada();
    if (m_infoPinPad.isEmpty()) {
        std::vector<char> buffer(2048, '\0');
        GravarLog(QStringLiteral("ScopePPGetInfoEx( 0, 2048 )"));
        const std::int32_t ret = m_f.ScopePPGetInfoEx(0, 2048, buffer.data());
        logRetorno(ret);
        if (ret != 0)
            TratarErroScope(ret);
        m_infoPinPad = textoCampo(buffer.data(), buffer.size());
    }
    return m_infoPinPad;
}

void TZUDaTEFScopeAPI::ObterDimensoesVisorPinPad(quint16& width, quint16& height)
{
    const QString info = ObterInformacoesPinPad();
    height = static_cast<quint16>(platform::intOrZero(info.mid(114, 4)));
    width = static_cast<quint16>(platform::intOrZero(info.mid(118, 4)));
}

QString TZUDaTEFScopeAPI::ObterVersaoScope()
{
    verificarCarregada();
    char buffer[13] = {};
    GravarLog(QStringLiteral("ScopeVersao( 13 )"));
    const std::int32_t ret = m_f.ScopeVersao(buffer, 13);
    logRetorno(ret);
    if (ret != 0) {
        TratarErroScope(ret);
        return {};
    }
    const QString t = textoCampo(buffer);
    GravarLog(QStringLiteral("  Result: ") + t);
    return t;
}

void TZUDaTEFScopeAPI::exibirMensagem(const QString& mensagem, TZUDaTEFScopeTerminalMensagem terminal, int ms)
{
    GravarLog(QStringLiteral("  OnExibeMensagem( ") + mensagem + QStringLiteral(", ") + nomeEnum(terminal)
                  + QStringLiteral(", ") + QString::number(ms) + QStringLiteral(" )"),
              true);
    if (OnExibeMensagem)
        OnExibeMensagem(mensagem, terminal, ms);
}

bool TZUDaTEFScopeAPI::transacaoEmAndamento(TZUDaTEFScopeEstadoOperacao estado)
{
    GravarLog(QStringLiteral("  OnTransacaoEmAndamento( ") + nomeEnum(estado) + QStringLiteral(" )"));
    bool cancelar = false;
    if (OnTransacaoEmAndamento)
        OnTransacaoEmAndamento(estado, cancelar);
    GravarLog(QStringLiteral("    Cancelar: ") + boolTexto(cancelar));
    return cancelar;
}

void TZUDaTEFScopeAPI::TratarErroScope(qint64 codigo)
{
    if (codigo == 0 || codigo == 65024)
        return;
    QString m;
    switch (codigo) {
    case 64001: m = QStringLiteral("Parâmetro 1 inválido"); break;
    case 64002: m = QStringLiteral("Parâmetro 2 inválido"); break;
    case 64003: m = QStringLiteral("Parâmetro 3 inválido"); break;
    case 64004: m = QStringLiteral("Parâmetro 4 inválido"); break;
    case 64264: m = QStringLiteral("Erro no arquivo de controle, finalização multi-TEF"); break;
    case 64265: m = QStringLiteral("Estourou o número máximo de TEF numa sessão multi-TEF"); break;
    case 65025: m = QStringLiteral("SCOPE API não foi inicializada"); break;
    case 65026: m = QStringLiteral("SCOPE API já foi inicializada"); break;
    case 65028: m = QStringLiteral("Não existe transação suspensa"); break;
    case 65033: m = QStringLiteral("Servidor não configurado no arquivo scope.ini"); break;
    case 65037: m = QStringLiteral("Não há arquivo com dados da transação anterior salvo"); break;
    case 65280: m = QStringLiteral("ScopeSrv off-line ou IP configurado errado"); break;
    case 65282: m = QStringLiteral("Transação cancelada pelo operador"); break;
    case 65298:
        m = QStringLiteral("Área reservada para o buffer é insuficiente para o SCOPE Client preencher com os dados "
                           "solicitados");
        break;
    case 65338: m = QStringLiteral("Erro interno na execução da coleta"); break;
    case 65349: m = QStringLiteral("Verificar o erro retornado no log do ScopeSrv"); break;
    case 65367:
        m = QStringLiteral("PIN-Pad compartilhado não está configurado, mas a rede exige que seja compartilhado.");
        break;
    case 65372:
        m = QStringLiteral("O PDV ") + m_pdv + QStringLiteral(" não está configurado para uso de PIN-Pad compartilhado");
        break;
    case 65387: m = QStringLiteral("Não Encontrado"); break;
    case 65430: m = QStringLiteral("Verifique a configuração do perfil do PDV"); break;
    default:
        m = QStringLiteral("Erro: %1 - %2").arg(codigo).arg(QString::number(codigo, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        break;
    }
    doException(m);
}

void TZUDaTEFScopeAPI::TratarErroPinPad(qint64 codigo)
{
    if (codigo == 0)
        return;
    static const std::pair<int, const char*> mensagens[] = {
        {10, "Chamada invalida funcao. Operacoes previas sao necessarias."},
        {11, "Parametro invalido passado a funcao."},
        {12, "Esgotado o tempo maximo estipulado para a operacao."},
        {13, "Operacao cancelada pelo operador."},
        {14, "Pinpad ja aberto."},
        {15, "Pinpad nao foi aberto."},
        {16, "Erro interno de execucao - problema de implementao da biblioteca (software)."},
        {17, "Funcao nao suportada pelo modelo de pinpad."},
        {18, "Funcao nao disponivel na Biblioteca do pinpad."},
        {19, "Ausencia de dado mandatorio para o processamento."},
        {30, "Erro de comunicacao: porta serial do pinpad provavelmente ocupada."},
        {31, "Erro de comunicacao: pinpad provavelmente desconectado ou problemas com a interface serial."},
        {32, "Status informado pelo pinpad nao e conhecido."},
        {33, "Mensagem recebida do pinpad possui formato invalido."},
        {34, "Tempo esgotado ao esperar pela resposta do pinpad."},
        {40, "Erro interno do pinpad."},
        {209, "Pinpad nao configurado"},
        {210, "Display nao permitido neste momento ou situacao"},
        {211, "Pinpad nao foi aberto pela aplicacao"},
        {212, "Timeout do cliente/usuario"}};
    for (const auto& [c, m] : mensagens)
        if (c == codigo)
            doException(QString::fromLatin1(m));
    doException(QStringLiteral("Erro: %1").arg(codigo));
}

QString TZUDaTEFScopeAPI::Escapar(const QString& texto)
{
    QString r;
    for (const char c : texto.toLatin1()) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 127)
            r += QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            r += QLatin1Char(c);
    }
    return r;
}

} // namespace kiv::payments::tef::scope
