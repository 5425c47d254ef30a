// The NFS-e component: its configuration (the municipality chooses the provider), the notes, one
// response object per service, the provider that does the work, and the linked DANFSe printer.
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/nfse/TConfiguracoesNFSe.h"
#include "fiscal/nfse/TNFSeWebserviceResponse.h"
#include "fiscal/nfse/TNotasFiscais.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

namespace kiv::fiscal::nfse {

class IZUDaNFSeXProvider;
class NFSeImpressoraDANFSe;

// The response objects, each at once the request (the component writes the arguments into it) and the
// result (the provider fills it).
class TWebServices {
public:
    TNFSeEmiteResponse Gerar;
    TNFSeEmiteResponse Emite;
    TNFSeConsultaSituacaoResponse ConsultaSituacao;
    TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
    TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
    TNFSeConsultaNFSeResponse ConsultaNFSe;
    TNFSeConsultaLinkNFSeResponse ConsultaLinkNFSe;
    TNFSeCancelaNFSeResponse CancelaNFSe;
    TNFSeSubstituiNFSeResponse SubstituiNFSe;
    TNFSeGerarTokenResponse GerarToken;
    TNFSeEnviarEventoResponse EnviarEvento;
    TNFSeConsultarEventoResponse ConsultarEvento;
    TNFSeConsultarDFeResponse ConsultarDFe;
    TNFSeConsultarParamResponse ConsultarParam;
    TNFSeConsultarSeqRpsResponse ConsultarSeqRps;
    TNFSeObterDANFSEResponse ObterDANFSE;
};

class TZUDaNFSeX : public TZUDaDFe {
public:
    TZUDaNFSeX();
    ~TZUDaNFSeX() override;

    [[nodiscard]] TConfiguracoesNFSe& Configuracoes()
    {
        return static_cast<TConfiguracoesNFSe&>(TZUDaDFe::Configuracoes());
    }
    [[nodiscard]] TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    [[nodiscard]] TWebServices& WebService() { return *FWebService; }
    [[nodiscard]] IZUDaNFSeXProvider* Provider() const { return FProvider.get(); }
    [[nodiscard]] TStatusZUDaNFSe Status() const { return FStatus; }
    // Notifies OnStatusChange when the value changes.
    void SetStatus(TStatusZUDaNFSe stNewStatus);

    [[nodiscard]] NFSeImpressoraDANFSe* DANFSE() const { return FDANFSE; }
    void SetDANFSE(NFSeImpressoraDANFSe* Value);
    // The printer's removal notice: a printer that goes away calls this.
    void DANFSeRemovida(NFSeImpressoraDANFSe* AComponent);

    [[nodiscard]] QString GetNomeModeloDFe() override { return QStringLiteral("NFSe"); }
    [[nodiscard]] QString GetNameSpaceURI() override { return {}; }

    // ---- provider choice ----
    // Loads the municipality table (the file named by IniServicos when it exists, else the one built
    // in) into the web-service settings, unless it is there already.
    void LerCidades();
    void SetProvider();
    // Bypasses the municipality table.
    void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPadrao);

    // ---- document identity ----
    QString GetNumID(const TNFSe* ANFSe);
    // SHA-512 (lower-case hexadecimal) of the printable ASCII of the text followed by the access key.
    QString GerarIntegridade(const QString& AXML);
    QString LinkNFSe(const QString& ANumNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso,
                     const QString& AValorServico, const QString& AID = {});

    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     QIODevice* StreamNFSe = nullptr, const QString& NomeArq = {},
                     const QStringList* sReplyTo = nullptr, const QStringList* sBCC = nullptr) override;

    // ---- services: the results are read from the response objects and the notes ----
    void GerarLote(const QString& aLote, int aqMaxRps = 0, TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico);
    void Emitir(const QString& aLote, TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico, bool aImprimir = true);
    void ConsultarSituacao(const QString& AProtocolo, const QString& ANumLote = {});
    void ConsultarLoteRps(const QString& AProtocolo, const QString& ANumLote = {});
    void ConsultarNFSePorRps(const QString& ANumRPS, const QString& ASerie, const QString& ATipo,
                             const QString& ACodVerificacao = {}, const QString& ACNPJTomador = {},
                             const QString& ANumLote = {});
    void ConsultarDPSPorChave(const QString& aChave);
    void ConsultarDPSPorNumero(const QString& aNumero, const QString& aSerie);
    void ConsultarNFSe();
    void ConsultarNFSePorNumero(const QString& aNumero, int aPagina = 1);
    void ConsultarNFSePorFaixa(const QString& aNumeroInicial, const QString& aNumeroFinal, int aPagina = 1);
    void ConsultarNFSePorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal, int aPagina = 1,
                                 const QString& aNumeroLote = {}, TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
    void ConsultarNFSePorChave(const QString& aChave);
    void ConsultarNFSeServicoPrestadoPorNumero(const QString& aNumero, int aPagina, const QDateTime& aDataInicial,
                                               const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoPrestadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                int aPagina, TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoPrestadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoPrestadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                      const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                      TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoTomadoPorNumero(const QString& aNumero, int aPagina, const QDateTime& aDataInicial,
                                             const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoTomadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                              int aPagina, TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoTomadoPorPrestador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoTomadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                              const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                              TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeServicoTomadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                    const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                    TtpPeriodo aTipoPeriodo);
    void ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe);
    void ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe);
    void CancelarNFSe(TInfCancelamento& aInfCancelamento);
    void SubstituirNFSe(const QString& ANumNFSe, const QString& ASerieNFSe, const QString& ACodCancelamento,
                        const QString& AMotCancelamento = {}, const QString& ANumLote = {},
                        const QString& ACodVerificacao = {}, const QString& ANumNFSeSub = {});
    void SubstituirNFSe(const TInfCancelamento& aInfCancelamento);
    void GerarToken();
    void EnviarEvento(const TInfEvento& aInfEvento);
    void ConsultarEvento(const QString& aChave);
    void ConsultarEvento(const QString& aChave, TtpEvento atpEvento);
    void ConsultarEvento(const QString& aChave, TtpEvento atpEvento, int aNumSeq);
    void ConsultarDFe(const QString& aCNPJ, int aNSU);
    void ConsultarDFe(int aNSU);
    void ConsultarDFe(const QString& aChave);
    void ConsultarParametros(TParamMunic ATipoParamMunic, const QString& ACodigoServico = {},
                             const QDateTime& ACompetencia = {}, const QString& ANumeroBeneficio = {});
    void ConsultarSeqRps();
    void ObterDANFSE(const QString& aChave);

    // ---- waits between the follow-up queries ----
    // Answers false when the user broke off the wait. The default keeps the window system running
    // (an event loop) and is broken off by CancelarEspera, so a busy window can offer a cancel button.
    std::function<bool(int ms)> Aguardar;
    void CancelarEspera();

    // ---- what leaves the component ----
    // The text with the fields that carry the issuer's credentials masked by asterisks: the password,
    // secret-phrase and key elements (also escaped inside a message), JSON members and form parts, and
    // the Authorization header. Nothing else is touched: a value that merely equals a secret stays, so
    // a saved signed document is what was signed. For every saved file and log line.
    [[nodiscard]] QString SemCredenciais(const QString& texto);
    // The text of every element whose local name matches `nomes` (an alternation), also escaped inside a
    // message, masked by asterisks: for the providers' own secrets (SemSegredosProprios).
    [[nodiscard]] static QString MascararElementos(const QString& texto, const QString& nomes);
    // The component's file saver, after masking the credentials.
    bool GravarDocumento(const QString& NomeArquivo, const QString& Conteudo, const QString& aPath = {},
                         bool ConteudoEhUTF8 = false);
    // The log hook, masked.
    void RegistrarLog(const QString& Msg, bool& Tratado);
    // Logs "ERRO: " and raises unless the hook handled it, masked.
    void GerarErro(const QString& Msg, const std::exception* E = nullptr);

protected:
    // The provider for the current configuration (the factory's choice); null when none fits.
    virtual std::shared_ptr<IZUDaNFSeXProvider> CriarProvider();

private:
    IZUDaNFSeXProvider& provedor();
    bool esperar(int ms);
    // The text with the credentials masked, the field names looked for only when `procurarCampos`; the provider's
    // own secrets always.
    QString mascararCredenciais(const QString& texto, bool procurarCampos);

    std::shared_ptr<IZUDaNFSeXProvider> FProvider;
    NFSeImpressoraDANFSe* FDANFSE = nullptr;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    TStatusZUDaNFSe FStatus = TStatusZUDaNFSe::stNFSeIdle;
    std::unique_ptr<TWebServices> FWebService;
    QEventLoop* FLacoEspera = nullptr;
    bool FEsperaCancelada = false;
    // the RPS texts saved without a credential since the last batch, in their order
    static constexpr size_t kMaxRpsLimpos = 1000;
    std::vector<QString> FRpsLimpos;
};

// The reason of a cancellation, substitution or event as the services send it: line breaks become ";",
// accented letters plain ones, anything else outside printable ASCII a blank.
[[nodiscard]] QString NormalizarMotivo(const QString& texto);

} // namespace kiv::fiscal::nfse
