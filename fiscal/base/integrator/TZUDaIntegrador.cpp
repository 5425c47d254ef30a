#include "fiscal/base/integrator/TZUDaIntegrador.h"

#include "fiscal/base/TLeitor.h"
#include "fiscal/base/integrator/ComandoIntegrador_p.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringConverter>
#include <chrono>
#include <thread>

namespace kiv::fiscal {

namespace {

QString comBarra(QString p)
{
    p = p.trimmed();
    if (!p.endsWith(QLatin1Char('\\')) && !p.endsWith(QLatin1Char('/')))
        p += QDir::separator() == QLatin1Char('\\') ? QLatin1Char('\\') : QLatin1Char('/');
    return p;
}

// Text of the first element of this name (any letter case), entities resolved; empty when absent.
QString textoElemento(const QString& xml, const QString& nome, bool inteiro = false)
{
    const int a = xml.indexOf(QLatin1Char('<') + nome, 0, Qt::CaseInsensitive);
    if (a < 0)
        return {};
    const int fimAbre = xml.indexOf(QLatin1Char('>'), a);
    const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    const int f = xml.indexOf(fecha, fimAbre, Qt::CaseInsensitive);
    if (fimAbre < 0 || f < 0)
        return {};
    if (inteiro)
        return xml.mid(a, f + fecha.size() - a);
    return DecodificarEntidadesXml(xml.mid(fimAbre + 1, f - fimAbre - 1));
}

QString grupo(const QString& xml, const QString& nome)
{
    const int a = xml.indexOf(QLatin1Char('<') + nome + QLatin1Char('>'));
    const int f = xml.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), a < 0 ? 0 : a);
    if (a < 0 || f < 0)
        return {};
    return xml.mid(a, f - a);
}

bool escreverCodePage(const QString& path, const QString& texto)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto enc = QStringEncoder(QStringConverter::Latin1);
    f.write(enc.encode(texto));
    return true;
}

} // namespace

// ---- TIntegradorResposta ---------------------------------------------------------------------------------------

void TIntegradorResposta::Clear()
{
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
}

void TIntegradorResposta::LerResposta(const QString& XML)
{
    const QString integrador = grupo(XML, QStringLiteral("Integrador"));
    const QString ident = grupo(integrador, QStringLiteral("Identificador"));
    if (!ident.isEmpty()) {
        bool ok = false;
        const int v = textoElemento(ident, QStringLiteral("valor")).trimmed().toInt(&ok);
        if (ok)
            Identificador = v;
    }
    const QString resp = grupo(integrador, QStringLiteral("IntegradorResposta"));
    if (!resp.isEmpty()) {
        const QString codigo = textoElemento(resp, QStringLiteral("Codigo"));
        if (!codigo.isEmpty())
            Codigo = codigo;
        const QString valor = textoElemento(resp, QStringLiteral("Valor"));
        if (!valor.isEmpty())
            Valor = valor;
    }
}

// ---- TComandoIntegrador ----------------------------------------------------------------------------------------

void TComandoIntegrador::setPastaInput(const QString& value)
{
    if (value != m_pastaInput)
        m_pastaInput = comBarra(value);
}

void TComandoIntegrador::setPastaOutput(const QString& value)
{
    if (value != m_pastaOutput)
        m_pastaOutput = comBarra(value);
}

void TComandoIntegrador::Clear()
{
    m_erro.clear();
    m_resposta.clear();
    m_erroTimeout = false;
    m_integradorResposta.Clear();
}

std::int64_t TComandoIntegrador::agora() const
{
    if (Relogio)
        return Relogio();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TComandoIntegrador::dormir(int ms) const
{
    if (Dormir)
        Dormir(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TComandoIntegrador::Backup(const QString& nome, const QString& conteudo) const
{
    if (PastaBackup.isEmpty())
        return;
    const QString pasta = comBarra(PastaBackup) + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QDir().mkpath(pasta);
    escreverCodePage(comBarra(pasta) + nome, conteudo);
}

QString TComandoIntegrador::CriarArquivo(const QString& base, const QString& Comando)
{
    const QString tmp = base + QStringLiteral(".tmp");
    const QString xml = base + QStringLiteral(".xml");
    m_owner.DoLog(QStringLiteral("Criando arquivo: ") + tmp);
    escreverCodePage(tmp, Comando);
    if (!QFile::exists(tmp)) {
        const QString msg = QStringLiteral("Erro ao criar o arquivo: ") + tmp;
        m_owner.DoLog(QStringLiteral("EComandoIntegradorException: ") + msg);
        throw EComandoIntegradorException(msg);
    }
    Backup(QFileInfo(xml).fileName(), Comando);
    m_owner.DoLog(QStringLiteral("Renomeando arquivo: ") + tmp + QStringLiteral(" para: ") + xml);
    QFile::remove(xml);
    if (!QFile::rename(tmp, xml)) {
        const QString msg = QStringLiteral("Erro ao renomear o arquivo: ") + tmp + QStringLiteral(" para: ") + xml;
        m_owner.DoLog(QStringLiteral("EComandoIntegradorException: ") + msg);
        throw EComandoIntegradorException(msg);
    }
    return xml;
}

bool TComandoIntegrador::AguardarResposta(int numeroSessao, QString& resposta)
{
    m_owner.DoLog(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                  + QStringLiteral(" - AguardaArqResposta, sessao: ") + QString::number(numeroSessao));
    QDir dir(m_pastaOutput);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    dormir(50);
    for (const QString& nome : arquivos) {
        const QString caminho = dir.filePath(nome);
        QString texto;
        for (int tentativa = 0; tentativa < 5; ++tentativa) {
            QFile f(caminho);
            if (f.open(QIODevice::ReadOnly)) {
                texto = QString::fromLatin1(f.readAll());
                break;
            }
            if (tentativa < 4)
                dormir(500);
        }
        const QString ident = grupo(texto, QStringLiteral("Identificador"));
        if (ident.isEmpty())
            continue;
        bool ok = false;
        const int valor = textoElemento(ident, QStringLiteral("Valor")).trimmed().toInt(&ok);
        if (ok && valor == numeroSessao) {
            resposta = texto.trimmed();
            QFile::remove(caminho);
            return true;
        }
    }
    return false;
}

QString TComandoIntegrador::EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando,
                                         int TimeOutComando)
{
    Clear();
    const QString base = m_pastaInput + Nome.toLower() + QLatin1Char('-') + QString::number(numeroSessao);
    QString arquivo = CriarArquivo(base, Comando);

    int limite = TimeOutComando >= 1 ? TimeOutComando : Timeout;
    if (limite <= 25)
        limite = 25;
    const std::int64_t inicio = agora();
    const std::int64_t fim = inicio + std::int64_t(limite) * 1000;
    std::int64_t proximaReescrita = inicio + 5000;

    QString resposta;
    bool achou = AguardarResposta(numeroSessao, resposta);
    while (!achou && agora() <= fim) {
        dormir(100);
        achou = AguardarResposta(numeroSessao, resposta);
        const std::int64_t t = agora();
        if (!achou && t > proximaReescrita) {
            proximaReescrita = t + 5000;
            if (QFile::exists(arquivo)) {
                m_owner.DoLog(QStringLiteral("Apagando arquivo não processado: ") + arquivo);
                QFile::remove(arquivo);
                arquivo = CriarArquivo(base + QLatin1Char('-') + QTime::currentTime().toString(QStringLiteral("HHmmss")),
                                       Comando);
            }
        }
    }
    if (QFile::exists(arquivo)) {
        m_owner.DoLog(QStringLiteral("Apagando arquivo: ") + arquivo);
        QFile::remove(arquivo);
    }
    if (!achou) {
        m_erroTimeout = true;
        const QString msg = QStringLiteral("Sem Resposta do Integrador");
        m_owner.DoLog(QStringLiteral("EComandoIntegradorException: ") + msg);
        throw EComandoIntegradorException(msg);
    }
    Backup(Nome + QStringLiteral("-resposta-") + QString::number(numeroSessao) + QStringLiteral(".xml"), resposta);
    m_owner.DoLog(QStringLiteral("RespostaIntegrador: ") + resposta);
    m_resposta = resposta;
    m_integradorResposta.LerResposta(resposta);
    if (m_integradorResposta.Codigo == QLatin1String("EE"))
        return resposta;
    QString payload;
    bool temPayload = false;
    if (resposta.contains(QLatin1String("<retorno"), Qt::CaseInsensitive)) {
        payload = textoElemento(resposta, QStringLiteral("retorno"));
        temPayload = true;
    } else if (resposta.contains(QLatin1String("<Resposta"), Qt::CaseInsensitive)) {
        payload = textoElemento(resposta, QStringLiteral("Resposta"));
        temPayload = true;
    }
    const QString erro = textoElemento(resposta, QStringLiteral("Erro"), true);
    if (!erro.isEmpty())
        m_erro = erro;
    if (!temPayload && erro.isEmpty())
        return resposta;
    return payload;
}

// ---- TZUDaIntegrador -------------------------------------------------------------------------------------------

TZUDaIntegrador::TZUDaIntegrador() : m_comando(*this) { Clear(); }

void TZUDaIntegrador::Clear()
{
    m_numeroSessao = 0;
    NomeMetodo.clear();
    NomeComponente.clear();
    Parametros.clear();
}

void TZUDaIntegrador::SetNomeMetodo(const QString& nome, bool Homologacao)
{
    NomeMetodo = Homologacao ? QStringLiteral("H") + nome : nome;
}

int TZUDaIntegrador::GerarNumeroSessao()
{
    const int sorteado = int(QRandomGenerator::global()->bounded(999999));
    int numero = sorteado;
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(numero);
    if (numero <= 0)
        numero = sorteado;
    m_numeroSessao = numero;
    return numero;
}

QString TZUDaIntegrador::MontarRequisicao(int numeroSessao) const
{
    TGerador g;
    detail::AbrirComandoIntegrador(g, numeroSessao, NomeComponente.trimmed(), NomeMetodo.trimmed());
    g.wGrupo(QStringLiteral("Parametros"));
    for (const QString& linha : Parametros) {
        const int eq = linha.indexOf(QLatin1Char('='));
        const QString nome = eq < 0 ? linha : linha.left(eq);
        const QString valor = eq < 0 ? QString() : linha.mid(eq + 1);
        detail::wParametroIntegrador(g, nome, valor, !valor.contains(QLatin1String("<![CDATA[")));
    }
    return detail::FecharComandoIntegrador(g);
}

QString TZUDaIntegrador::Enviar(bool AdicionarNumeroSessao)
{
    Respostas.clear();
    m_comando.Clear();
    const int numero = GerarNumeroSessao();
    if (AdicionarNumeroSessao)
        Parametros.prepend(QStringLiteral("numeroSessao=") + QString::number(numero));
    if (NomeMetodo.isEmpty()) {
        DoLog(QStringLiteral("EIntegradorException: NomeMetodo não definido"));
        throw EIntegradorException(QStringLiteral("NomeMetodo não definido"));
    }
    const QString requisicao = MontarRequisicao(numero);
    DoLog(QStringLiteral("Sessão: ") + QString::number(numero) + QStringLiteral(", Dados: ") + requisicao);
    QString payload = m_comando.EnviaComando(
        numero, NomeMetodo + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")),
        requisicao, 0);
    DoLog(QStringLiteral("Sessão: ") + QString::number(numero) + QStringLiteral(", Resposta: ") + payload);
    if (payload.isEmpty()) {
        const QString msg = m_comando.Erro().isEmpty() ? QStringLiteral("Sem resposta do Integrador") : m_comando.Erro();
        DoLog(QStringLiteral("EIntegradorException: ") + msg);
        throw EIntegradorException(msg);
    }
    if (payload.startsWith(QLatin1String("\\\"")))
        payload.remove(0, 2);
    Respostas = payload.split(QLatin1Char('|'));
    return payload;
}

QString TZUDaIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao)
{
    DoLog(QStringLiteral("ConsultarNumeroSessaoIntegrador( ") + QString::number(ANumeroSessao) + QStringLiteral(" )"));
    Clear();
    NomeComponente = QStringLiteral("ConsultaNumeroSessao");
    NomeMetodo = QStringLiteral("numeroSessao");
    Parametros.append(QStringLiteral("numeroSessao=") + QString::number(ANumeroSessao));
    return Enviar(false);
}

namespace {

// The validator's access key is a credential: the log keeps its last four characters only.
QString semChaveValidador(const QString& texto)
{
    static const QRegularExpression chave(
        QStringLiteral("(chaveAcessoValidador</Nome>\\s*<Valor>|<chaveAcessoValidador>|chaveAcessoValidador=)([^<&\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString r;
    qsizetype ultimo = 0;
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString valor = m.captured(2);
        r += texto.mid(ultimo, m.capturedStart(2) - ultimo) + QString(qMax<qsizetype>(0, valor.size() - 4), u'*')
             + valor.right(4);
        ultimo = m.capturedEnd(2);
    }
    return r + texto.mid(ultimo);
}

} // namespace

void TZUDaIntegrador::DoLog(const QString& texto)
{
    const QString AString = semChaveValidador(texto);
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(AString, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::Append))
        return;  // a log that cannot be written does not stop the exchange
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz"))
                          + QStringLiteral(" - ") + AString + QStringLiteral("\r\n");
    f.write(QStringEncoder(QStringConverter::Latin1).encode(linha));
}

} // namespace kiv::fiscal
