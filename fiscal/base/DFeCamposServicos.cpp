/*
 * Resets and fills the field sets that hold the authority's replies, and words the texts about
 * them. Each reset returns the whole set to its defaults and then takes the environment, and the
 * state where the set has one, from the configuration; with a null configuration the defaults
 * stay. For the status service, LerStatus fills the fields that TextoLogStatus later formats.
 */
#include "fiscal/base/DFeCamposServicos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/TConfiguracoes.h"

#include <QRegularExpression>

namespace kiv::fiscal {

QString TextoDataHoraLog(const QDateTime& dh)
{
    return dh.isValid() ? dh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString CodigoAmbiente(TZUDaTipoAmbiente a)
{
    // Every value other than production gives "2".
    return a == TZUDaTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

bool NumeroSeguroParaArquivo(const QString& s)
{
    // Built once and reused by later calls. An empty text or one of 16 digits does not match.
    static const QRegularExpression re(QStringLiteral("^\\d{1,15}$"));
    return re.match(s).hasMatch();
}

QString TextoServicoInoperante(const QString& servico)
{
    return QStringLiteral("WebService: ") + servico + QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

namespace {

// A template because TCamposConsulta has TpAmb and cUF without sharing a base with the other sets.
template <typename Campos>
void doAmbiente(Campos& campos, const TConfiguracoes* c)
{
    if (!c)
        return;
    campos.TpAmb = c->WebServices().Ambiente;
    campos.cUF = c->WebServices().UFCodigo();
}

} // namespace

void TCamposRetorno::LimparRetorno(const TConfiguracoes* c)
{
    *this = TCamposRetorno {};
    doAmbiente(*this, c);
}

// Assigning a whole TCamposRecepcao clears the inherited fields together with its own;
// LimparRetorno alone would leave the old receipt time, average time and protocol.
void TCamposRecepcao::LimparRecepcao(const TConfiguracoes* c)
{
    *this = TCamposRecepcao {};
    doAmbiente(*this, c);
}

void TCamposRecibo::LimparRecibo(const TConfiguracoes* c)
{
    *this = TCamposRecibo {};
    doAmbiente(*this, c);
}

void TCamposConsulta::LimparConsulta(const TConfiguracoes* c)
{
    *this = TCamposConsulta {};
    doAmbiente(*this, c);
}

void TCamposEvento::LimparEvento(const TConfiguracoes* c)
{
    *this = TCamposEvento {};
    // Set directly, as doAmbiente would need a cUF, which this set lacks.
    if (c)
        TpAmb = c->WebServices().Ambiente;
}

void TCamposStatusServico::LimparStatus(const TConfiguracoes* c)
{
    *this = TCamposStatusServico {};
    if (!c)
        return;
    // Spelled tpAmb in this set, so doAmbiente does not fit here either.
    tpAmb = c->WebServices().Ambiente;
    cUF = c->WebServices().UFCodigo();
}

bool TCamposStatusServico::LerStatus(const QString& retWS, TConfiguracoes& c, QString& msg)
{
    TRetConsStatServ r;
    r.XmlRetorno = retWS;
    r.LerXml();
    // Has to come before the message is built, since it brings in xMotivo.
    CopiarAbertura(*this, r);
    dhRecbto = r.dhRecbto;
    TMed = r.TMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    msg = xMotivo + QLatin1String(kCRLF) + xObs;
    // Changes the caller's configuration, so the new wait outlasts this call: a TMed of 3 sets it
    // to 3000.
    if (c.WebServices().AjustaAguardaConsultaRet)
        c.WebServices().AguardarConsultaRet = unsigned(TMed) * 1000;
    return cStat == 107;
}

QString TCamposStatusServico::TextoLogStatus() const
{
    // The first arg call fills %1 to %9 together; %10 is left for xObs in the second.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, CodigoAmbiente(tpAmb), verAplic, QString::number(cStat), xMotivo, CodigoUFToSigla(cUF),
             TextoDataHoraLog(dhRecbto), QString::number(TMed), TextoDataHoraLog(dhRetorno))
        .arg(xObs);
}

QString TCamposStatusServico::TextoErroStatus()
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

} // namespace kiv::fiscal
