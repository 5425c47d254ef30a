// What the web-service calls of every document family read from the authority's replies, declared once: the calls
// derive from these field sets (their names are the calls' own), fill them with the routines here, and log them
// the same way. Also the free-form call's shared part and the texts the calls write in their logs.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal {

class TConfiguracoes;
class TRetornoDFe;

inline constexpr const char* kCRLF = "\r\n";

// A date-time as the logs write it ("dd/MM/yyyy HH:mm:ss"); empty for none.
[[nodiscard]] QString TextoDataHoraLog(const QDateTime& dh);
// The environment's code: "1" production, "2" homologation.
[[nodiscard]] QString CodigoAmbiente(TZUDaTipoAmbiente a);
// A batch or receipt number from outside that may start a file name: 1 to 15 digits.
[[nodiscard]] bool NumeroSeguroParaArquivo(const QString& s);
// What a call that got no usable answer says of its service.
[[nodiscard]] QString TextoServicoInoperante(const QString& servico);

// The opening of a reply (version, environment, application, status, reason, state) into fields of those names.
template <typename Destino, typename Resposta>
void CopiarAbertura(Destino& d, const Resposta& r)
{
    d.versao = r.versao;
    d.tpAmb = r.tpAmb;
    d.verAplic = r.verAplic;
    d.cStat = r.cStat;
    d.xMotivo = r.xMotivo;
    d.cUF = r.cUF;
}

// What a document of a component's list keeps beside its record: its file and the texts of its last checks.
struct TCamposDocumento {
    QString NomeArq;
    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;
    QString ErroRegrasdeNegocios;
};

// The opening of a reply as the reception, receipt and voiding calls keep it.
struct TCamposRetorno {
    QString versao;
    TZUDaTipoAmbiente TpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;
    QString xMotivo;

    // Emptied; the environment and state those of the configuration, when there is one.
    void LimparRetorno(const TConfiguracoes* c);
    // The opening of any reply reader that has one.
    template <typename Resposta>
    void LerRetorno(const Resposta& r)
    {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        cUF = r.cUF;
        xMotivo = r.xMotivo;
    }
};

struct TCamposRecepcao : TCamposRetorno {
    QDateTime dhRecbto;
    int TMed = 0;
    QString Protocolo;

    void LimparRecepcao(const TConfiguracoes* c);
};

struct TCamposRecibo : TCamposRetorno {
    int cMsg = 0;
    QString xMsg;

    void LimparRecibo(const TConfiguracoes* c);
};

// The batch a reception sends and the receipt it got, read trimmed.
class TLoteRecepcao {
public:
    [[nodiscard]] QString Lote() const { return FLote.trimmed(); }
    void setLote(const QString& v) { FLote = v; }
    [[nodiscard]] QString Recibo() const { return FRecibo.trimmed(); }

protected:
    QString FLote;
    QString FRecibo;
};

// A consultation's answer: its protocol and time apart from the reply's opening.
struct TCamposConsulta {
    QString Protocolo;
    QDateTime DhRecbto;
    QString XMotivo;
    QString versao;
    TZUDaTipoAmbiente TpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;

    void LimparConsulta(const TConfiguracoes* c);
    // The opening of the situation reply.
    template <typename Resposta>
    void LerConsulta(const Resposta& r)
    {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        XMotivo = r.xMotivo;
        cUF = r.cUF;
    }
};

// An event batch's answer.
struct TCamposEvento {
    int cStat = 0;
    QString xMotivo;
    TZUDaTipoAmbiente TpAmb = TZUDaTipoAmbiente::taHomologacao;

    void LimparEvento(const TConfiguracoes* c);
};

// The opening of a reply as the status and the not-closed calls keep it.
struct TCamposAbertura {
    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
};

// The service status call's answer, read and logged the same way by every family.
struct TCamposStatusServico : TCamposAbertura {
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;

    void LimparStatus(const TConfiguracoes* c);
    // The status reply read into the fields; the call's message; the wait before a receipt query set from the
    // average time when the configuration asks it. True when the service is running (107).
    bool LerStatus(const QString& retWS, TConfiguracoes& c, QString& msg);
    [[nodiscard]] QString TextoLogStatus() const;
    [[nodiscard]] static QString TextoErroStatus();
};

// What the authority answered for one event, copied onto the event of the request.
template <typename Resultado>
void CopiarRegistroEvento(Resultado& destino, const Resultado& resposta)
{
    destino.tpAmb = resposta.tpAmb;
    destino.nProt = resposta.nProt;
    destino.dhRegEvento = resposta.dhRegEvento;
    destino.cStat = resposta.cStat;
    destino.xMotivo = resposta.xMotivo;
}

// The log of an event batch's reply, whatever family's reader holds it.
template <typename Resposta>
[[nodiscard]] QString TextoLogEvento(const Resposta& r)
{
    QString t = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                               "Status Descrição: %5 \r\n")
                    .arg(r.versao, CodigoAmbiente(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo);
    if (!r.retEvento.isEmpty())
        t += QStringLiteral("Recebimento: %1 \r\n").arg(TextoDataHoraLog(r.retEvento.first().dhRegEvento));
    return t;
}

// The free-form call over a family's call base: the message, address and action the caller gives; the version of
// the message in the SOAP header.
template <typename Base>
class TEnvioLivre : public Base {
public:
    using Base::Base;

    QString XMLEnvio;
    QString URLEnvio;
    QString SoapActionEnvio;
    [[nodiscard]] const QString& Versao() const { return FVersao; }

protected:
    void DefinirURL() override { this->FPURL = URLEnvio; }
    void DefinirServicoEAction() override
    {
        this->FPSoapAction = SoapActionEnvio;
        this->FPServico = SoapActionEnvio;
    }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>"); }
    QString TextoErroInesperado(const std::exception&) override { return TextoServicoInoperante(this->FPServico); }

    QString FVersao;
};

} // namespace kiv::fiscal
