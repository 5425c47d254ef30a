// The NF-e / NFC-e component: configuration, document list, web-service set, status, the authority's status classes,
// the schema names and the NFC-e QR code.
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/TConfiguracoesNFe.h"
#include "fiscal/nfe/danfe/NFeImpressoraDANFe.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/webservices/NFeInutilizacao.h"
#include "fiscal/nfe/webservices/TEventoNFe.h"

#include <QIODevice>

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace kiv::fiscal {
class TDFeWebService;
}

namespace kiv::fiscal::nfe {

class EZUDaNFeException : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};


class TNotasFiscais;
class TWebServices;

// Holds the events of a correction letter until EnviarCartaCorrecao sends them.
class TCartaCorrecao {
public:
    [[nodiscard]] TEventoNFe& CCe() { return FCCe; }

private:
    TEventoNFe FCCe;
};

class TZUDaNFe : public TZUDaDFe {
public:
    TZUDaNFe();
    ~TZUDaNFe() override;

    [[nodiscard]] TConfiguracoesNFe& Configuracoes()
    {
        return static_cast<TConfiguracoesNFe&>(TZUDaDFe::Configuracoes());
    }
    [[nodiscard]] TNotasFiscais& NotasFiscais() { return *m_notasFiscais; }
    [[nodiscard]] TWebServices& WebServices() { return *m_webServices; }
    [[nodiscard]] TEventoNFe& EventoNFe() { return m_eventoNFe; }
    [[nodiscard]] TCartaCorrecao& CartaCorrecao() { return m_cartaCorrecao; }
    // A saved voiding, loaded for its report.
    [[nodiscard]] TinutNFe& InutNFe() { return m_inutNFe; }
    [[nodiscard]] TStatusZUDaNFe Status() const { return m_status; }
    void SetStatus(TStatusZUDaNFe stNewStatus);

    // The linked DANFE printer, not owned; null when none. Setting it also links the printer to this component.
    [[nodiscard]] NFeImpressoraDANFe* DANFE() const { return m_danfe; }
    void SetDANFE(NFeImpressoraDANFe* Value);

    // The receipt loop waits through this; tests replace it to see the waits without sleeping.
    std::function<void(int ms)> Aguardar;

    // Runs a service; on failure its message goes through the error path (which may return) and false comes back.
    bool ExecutarServico(TDFeWebService& servico);

    bool Enviar(std::int64_t ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
    bool Enviar(const QString& ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
    bool Consultar(const QString& AChave = {}, bool AExtrairEventos = false);
    bool Cancelamento(const QString& AJustificativa, std::int64_t ALote = 0);
    bool EnviarEvento(std::int64_t idLote);
    // Copies the letter's events into EventoNFe as correction letters and sends them.
    bool EnviarCartaCorrecao(std::int64_t idLote);
    // Voids a range with the configured model; always true (failures raise).
    bool Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);
    // The event request as 8-bit text, written first when it was not yet.
    bool GravarStream(QIODevice& AStream);
    // Events and voidings through the linked printer ("Componente DANFE não associado." without one).
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    // The event request goes as "<id>-procEventoNFe.xml" with the first event's PDF.
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                           const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                           const QStringList* sReplyTo = nullptr);
    // Sends through the base while the status reads stNFeEmail.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr, QIODevice* StreamNFe = nullptr,
                     const QString& NomeArq = {}, const QStringList* sReplyTo = nullptr,
                     const QStringList* sBCC = nullptr) override;
    // The 36-digit contingency data key printed on a contingency DANFE.
    [[nodiscard]] static QString GerarChaveContingencia(const TNFe& FNFe);
    // Query, new code or revocation of the NFC-e security code; a refused call raises the reply's reason.
    // One page of the distribution service; a refused call raises the reply's reason.
    bool DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                         const QString& AchNFe = {});
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe);
    bool AdministrarCSC(const QString& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC = 0,
                        const QString& ACodigoCSC = {});

    [[nodiscard]] static bool CstatConfirmada(int AValue);
    [[nodiscard]] static bool CstatProcessado(int AValue);
    [[nodiscard]] static bool CstatCancelada(int AValue);
    [[nodiscard]] static bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo);
    [[nodiscard]] static TSchemaNFe IdentificaSchema(const QString& AXML);
    QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);

    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    QString LerVersaoDeParams(TLayOut LayOutServico);
    using TZUDaDFe::LerServicoDeParams;
    using TZUDaDFe::LerVersaoDeParams;

    // NFC-e QR code and consultation address.
    [[nodiscard]] static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML);
    QString GetURLQRCode(const TNFe& FNFe);
    QString GetURLQRCode(int CUF, TZUDaTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                         const QString& Destinatario, const QDateTime& DataHoraEmissao, const Decimal& ValorTotalNF,
                         const Decimal& ValorTotalICMS, const QString& DigestValue, double Versao);
    QString GetURLConsultaNFCe(int CUF, TZUDaTipoAmbiente TipoAmbiente, double Versao);

    QString GetNomeModeloDFe() override;
    QString GetNameSpaceURI() override;

protected:
    QString NomeSchemaDoServico(const QString& NomeServico) override;

private:
    QString urlQRCodeV1(const QString& base, const QString& chave, const QString& tpAmb, const QString& dest,
                        const QString& dhEmiHex, const QString& vNF, const QString& vICMS, const QString& digValHex);
    QString urlQRCodeV2(const QString& base, const QString& texto);
    [[nodiscard]] QString cscConfigurado() const;
    QString dataHoraHex(const QDateTime& dh, int cUF);

    NFeImpressoraDANFe& impressora();

    TStatusZUDaNFe m_status = TStatusZUDaNFe::stIdle;
    NFeImpressoraDANFe* m_danfe = nullptr;
    std::unique_ptr<TNotasFiscais> m_notasFiscais;
    TEventoNFe m_eventoNFe;
    TCartaCorrecao m_cartaCorrecao;
    TinutNFe m_inutNFe;
    std::unique_ptr<TWebServices> m_webServices;
};

// Keys and ids that name files: exactly 44 characters of the access-key alphabet (digits; letters in the issuer's
// CNPJ part of the newer keys). Anything else from a reply never becomes part of a file name.
[[nodiscard]] bool ChaveSeguraParaArquivo(const QString& chave);

} // namespace kiv::fiscal::nfe
