// The older generation's NFS-e component: the municipality's settings, the notes it works on, its web
// services and the DANFSe printer linked to it; and the program's two roads through it, printing and
// cancelling an NFS-e stored as "<number>-nfse.xml", which answer a result and never raise.
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeConfiguracoes.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeNotasFiscais.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeWebServices.h"

#include <QSet>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace kiv::fiscal::nfselegado {

class TZUDaNFSeDANFSeClass;

class EZUDaNFSeException : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};

// What a road through the component came to: whether it did what was asked, and the message to show.
struct TResultadoNFSe {
    bool Ok = false;
    QString Mensagem;
    QString Detalhe;        // the transport's own text of a failure, for the log (the message says it plainly)
    TDataHora DataHora = 0; // the cancellation's date, when the town gave one
    QString ArquivoPDF;
    bool MotivoEnviado = false; // the cancellation carried the reason (the layout has a field for it)
    QString Resposta;           // the town's answer to the cancellation, as it came
};

// What the town says of a stored NFS-e when asked by its RPS: cancelled, not cancelled, or nothing it said
// (no query by RPS for the provider, the answer lost, refused or without the note).
enum class TSituacaoCancelamento : std::uint8_t { Cancelada, NaoCancelada, Desconhecida };
struct TConsultaCancelamento {
    TSituacaoCancelamento Situacao = TSituacaoCancelamento::Desconhecida;
    QString Mensagem; // why it is unknown
    QString Detalhe;  // the transport's own text of a failure, for the log
    QString Resposta; // the town's answer, as it came
};

class TZUDaNFSe : public TZUDaDFe {
public:
    TZUDaNFSe();
    ~TZUDaNFSe() override;

    [[nodiscard]] TConfiguracoesNFSe& Configuracoes()
    {
        return static_cast<TConfiguracoesNFSe&>(TZUDaDFe::Configuracoes());
    }
    [[nodiscard]] TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    [[nodiscard]] TWebServices& WebServices() { return *FWebServices; }

    [[nodiscard]] TZUDaNFSeDANFSeClass* DANFSE() const { return FDANFSE; }
    // Links both ways; the printer's former component lets go of it.
    void SetDANFSE(TZUDaNFSeDANFSeClass* printer);

    [[nodiscard]] TStatusZUDaNFSe Status() const { return FStatus; }
    void SetStatus(TStatusZUDaNFSe status);

    [[nodiscard]] QString GetNomeModeloDFe() override { return QStringLiteral("NFSe"); }
    // The base's e-mail, the status telling it meanwhile.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr, QIODevice* StreamNFe = nullptr,
                     const QString& NomeArq = {}, const QStringList* sReplyTo = nullptr,
                     const QStringList* sBCC = nullptr) override;
    // The identifier that names a note's files: its number (else the RPS number) and the RPS series.
    QString GetNumID(const TNFSe* NFSe);

    // The address of an issued NFS-e, from the provider's link template; each value in one pass and
    // percent-encoded, so no value changes what the address is.
    QString LinkNFSe(const QString& ANumeroNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso = {});
    QString LinkNFSe(int ANumeroNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso = {})
    {
        return LinkNFSe(QString::number(ANumeroNFSe), ACodVerificacao, AChaveAcesso);
    }
    QString LinkNFSe(double ANumeroNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso = {})
    {
        return LinkNFSe(QString::number(ANumeroNFSe, 'g', 15), ACodVerificacao, AChaveAcesso);
    }
    // SHA-512 (lower-case hex) of the document's printable characters followed by the access key.
    QString GerarIntegridade(const QString& xml);
    static TSchemaNFSe IdentificaSchema(const QString& xml);
    // The schema file of a service in the schema folder, for the version asked or the nearest below it;
    // empty for a service that has no schema.
    QString GerarNomeArqSchema(TLayOutNFSe ALayOut, double VersaoServico);
    [[nodiscard]] static QString SchemaDoServico(const QString& NomeServico);
    using TZUDaDFe::LerVersaoDeParams;
    // The service's version in the services table, at most "1.00".
    QString LerVersaoDeParams(TLayOutNFSe LayOutServico);
    using TZUDaDFe::LerServicoDeParams;
    // The service's address for the environment, from the provider's parameters; `Versao` is left as it is,
    // and so is `URL` for a layout without an address of its own.
    void LerServicoDeParams(TLayOutNFSe LayOutServico, double& Versao, QString& URL);
    static bool cStatConfirmada(int c) { return c == 100 || c == 150; }
    static bool cStatProcessado(int c) { return c == 100 || c == 110 || c == 150 || c == 301 || c == 302; }

    // The cancellation of the first loaded note's NFS-e (or of `ANumeroNFSe`). True when the town cancelled it.
    bool CancelarNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe = {},
                      const QString& AMotivoCancelamento = {}, const QString& ANumLote = {},
                      const QString& ACodigoVerificacao = {}, const QString& ASerieNFSe = {},
                      const QString& ANumeroRps = {}, const QString& ASerieRps = {}, double AValorNFSe = 0);

    // The loaded notes generated, signed where the provider signs them and sent as batch `ALote`; true when
    // the town received it.
    bool Enviar(const QString& ALote, bool Imprimir = false);
    bool Enviar(int ALote, bool Imprimir = false) { return Enviar(QString::number(ALote), Imprimir); }
    // What the town issued for an RPS, taken into the notes (the note of that RPS, or a new one).
    bool ConsultarNFSeporRps(const QString& ANumero, const QString& ASerie, const QString& ATipo,
                             const QString& ANumLote = {}, int ACodMunicipioTOM = 0)
    {
        return FWebServices->ConsultaNFSeporRps(ANumero, ASerie, ATipo, ANumLote, ACodMunicipioTOM);
    }
    // The batch sent for an answer in the same call; the NFS-e it carries taken into the notes.
    bool EnviarSincrono(const QString& ALote, bool Imprimir = false);
    bool EnviarSincrono(int ALote, bool Imprimir = false) { return EnviarSincrono(QString::number(ALote), Imprimir); }
    // One RPS (up to three for WebISS, WebISS 2 and BHISS) turned into an NFS-e at once, taken into its note.
    bool Gerar(const QString& ARps, const QString& ALote = {}, bool Imprimir = false);
    bool Gerar(int ARps, int ALote, bool Imprimir = false)
    {
        return Gerar(QString::number(ARps), QString::number(ALote), Imprimir);
    }
    // The queries, forwarded to the web services.
    bool ConsultarSituacao(const QString& AProtocolo, const QString& ANumLote = {})
    {
        return FWebServices->ConsultaSituacao(AProtocolo, ANumLote);
    }
    bool ConsultarURL(const QString& ACNPJPrestador, const QString& AIMPrestador, const QString& ANumeroNFSe,
                      const QString& ACodigoTribMun = {})
    {
        return FWebServices->ConsultaURL(ACNPJPrestador, AIMPrestador, ANumeroNFSe, ACodigoTribMun);
    }
    bool ConsultarLoteRps(const QString& ANumLote, const QString& AProtocolo)
    {
        return FWebServices->ConsultaLoteRps(ANumLote, AProtocolo);
    }
    bool ConsultarNFSe(TDataHora ADataInicial, TDataHora ADataFinal, const QString& ANumeroNFSe = {}, int APagina = 1,
                       const QString& ACNPJTomador = {}, const QString& AIMTomador = {}, const QString& ANomeInter = {},
                       const QString& ACNPJInter = {}, const QString& AIMInter = {}, const QString& ASerie = {},
                       const QString& ANumeroLote = {})
    {
        return FWebServices->ConsultaNFSe(ADataInicial, ADataFinal, ANumeroNFSe, APagina, ACNPJTomador, AIMTomador,
                                          ANomeInter, ACNPJInter, AIMInter, ASerie, ANumeroLote);
    }
    // The NFS-e `ANumeroNFSe` cancelled and replaced by the loaded RPS.
    bool SubstituirNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe, const QString& AMotivoCancelamento);
    // The batch sent to the provider's test operation.
    bool TesteEnviar(const QString& ALote);
    bool TesteEnviar(int ALote) { return TesteEnviar(QString::number(ALote)); }
    // The same batch built, signed and saved for the caller to send some other way.
    bool GerarLote(const QString& ALote, int AqMaxRps = 50, bool ASincrono = false);
    bool GerarLote(int ALote, int AqMaxRps = 50, bool ASincrono = false)
    {
        return GerarLote(QString::number(ALote), AqMaxRps, ASincrono);
    }

    // "<numero>-nfse.xml" of the NFS-e folder, loaded and previewed or printed, and written as PDF.
    TResultadoNFSe ImprimirNFSeArmazenada(const QString& numero, bool previsualizar = true);
    // The same file loaded and its NFS-e cancelled at the town with the reason given.
    TResultadoNFSe CancelarNFSeArmazenada(const QString& numero, const QString& motivo,
                                          const QString& codigo = QStringLiteral("1"));
    // The same, off the caller's thread (the window's), which keeps answering meanwhile. One at a time: the
    // component is not used from the caller's thread until the future is ready.
    std::future<TResultadoNFSe> CancelarNFSeArmazenadaEmSegundoPlano(const QString& numero, const QString& motivo,
                                                                     const QString& codigo = QStringLiteral("1"));
    // The same file loaded and its note asked for at the town by its RPS, to learn whether it is cancelled there
    // (a cancellation whose answer was lost is settled by this before anything is sent again).
    TConsultaCancelamento ConsultarCancelamentoNFSeArmazenada(const QString& numero);
    std::future<TConsultaCancelamento> ConsultarCancelamentoNFSeArmazenadaEmSegundoPlano(const QString& numero);
    // The file of a stored NFS-e: the folder the program keeps them in and "<numero>-nfse.xml".
    [[nodiscard]] QString ArquivoNFSeArmazenada(const QString& numero);
    // Whether the town's provider, as configured, has a query of the NFS-e by its RPS (its address set).
    [[nodiscard]] bool TemConsultaNFSePorRps();
    // The town and its provider as a user names them ("Manaus (AM), provedor Abaco").
    [[nodiscard]] QString PrefeituraEProvedor();
    QString PastaNFSe; // empty: the settings' NFS-e folder
    // The waits before and between the queries that follow a send or a cancellation; the tests put their own
    // clock here.
    std::function<void(std::chrono::milliseconds)> Aguardar = [](std::chrono::milliseconds ms) {
        std::this_thread::sleep_for(ms);
    };

protected:
    [[nodiscard]] QString NomeSchemaDoServico(const QString& NomeServico) override { return SchemaDoServico(NomeServico); }

private:
    TResultadoNFSe Carregar(const QString& numero);
    // A failure of a call to the town in plain words: it did not answer, it refused the connection...; the
    // transport's codes only when it cannot tell.
    QString TextoDaFalha(const QString& detalhe);
    // The log told, then raised.
    [[noreturn]] void Falhar(const QString& msg);
    // At least one RPS and at most `maximo`; `onde` says where the missing ones are missing from.
    void ConfereRps(int maximo, const QString& onde);
    // Each confirmed note among the first `ate` printed when asked, and the component idle again (with a printer).
    void ImprimirConfirmadas(bool imprimir, int ate);
    // A send whose answer was lost is not made again before the town is asked what it holds of its RPS: true
    // when the town holds every note of the list (read in), so nothing is sent; raises when it cannot tell.
    bool JaRecebidasPelaPrefeitura();
    // The send made, its RPS remembered as of unknown outcome when no answer came back.
    bool EnviarUmaVez(const std::function<bool()>& enviar);

    QSet<QString> FRpsSemResposta;

    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TWebServices> FWebServices;
    TZUDaNFSeDANFSeClass* FDANFSE = nullptr;
    TStatusZUDaNFSe FStatus = TStatusZUDaNFSe::stNFSeIdle;
};

} // namespace kiv::fiscal::nfselegado
