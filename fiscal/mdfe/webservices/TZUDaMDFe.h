// The MDF-e component: configuration, manifest list, event request, web-service set, status, the authority's status
// classes, the schema files and the QR-code and consultation addresses.
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/mdfe/EZUDaMDFeException.h"
#include "fiscal/mdfe/MDFeConversao.h"
#include "fiscal/mdfe/MDFeImpressoraDAMDFe.h"
#include "fiscal/mdfe/TConfiguracoesMDFe.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>

namespace kiv::fiscal::mdfe {

class TManifestos;
class TWebServices;

class TZUDaMDFe : public TZUDaDFe {
public:
    TZUDaMDFe();
    ~TZUDaMDFe() override;

    [[nodiscard]] TConfiguracoesMDFe& Configuracoes()
    {
        return static_cast<TConfiguracoesMDFe&>(TZUDaDFe::Configuracoes());
    }
    [[nodiscard]] TManifestos& Manifestos() { return *m_manifestos; }
    [[nodiscard]] TEventoMDFe& EventoMDFe() { return m_evento; }
    [[nodiscard]] TWebServices& WebServices() { return *m_webServices; }
    [[nodiscard]] TStatusZUDaMDFe Status() const { return m_status; }
    // Fires OnStatusChange when the status changes.
    void SetStatus(TStatusZUDaMDFe stNewStatus);

    // The linked DAMDFE printer, not owned; null when none. Setting it also links the printer to this component.
    [[nodiscard]] MDFeImpressoraDAMDFe* DAMDFE() const { return m_damdfe; }
    void SetDAMDFE(MDFeImpressoraDAMDFe* Value);

    // Signs, validates and sends the one loaded manifest; always synchronously. Confirmed manifests are printed
    // when asked and a printer is linked.
    bool Enviar(std::int64_t ALote, bool Imprimir = true, bool ASincrono = true);
    bool Enviar(const QString& ALote, bool Imprimir = true, bool ASincrono = true);
    bool EnviarEvento(std::int64_t idLote);
    bool Cancelamento(const QString& AJustificativa, std::int64_t ALote = 0);
    // One key (the list is cleared first) or every loaded manifest; always true.
    bool Consultar(const QString& AChave = {}, bool AExtrairEventos = false);
    bool ConsultarMDFeNaoEnc(const QString& ACNPJCPF);
    bool DistribuicaoDFePorUltNSU(const QString& ACNPJCPF, const QString& AultNSU);
    bool DistribuicaoDFePorNSU(const QString& ACNPJCPF, const QString& ANSU);
    // The authority does not serve this look-up for the MDF-e: false, nothing sent, and the reason in `Motivo`
    // (and the log).
    bool DistribuicaoDFePorChaveMDFe(const QString& ACNPJCPF, const QString& AchMDFe, QString* Motivo = nullptr);
    void ImprimirEvento();
    void ImprimirEventoPDF();
    // Sends through the base while the status reads stMDFeEmail.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr, QIODevice* StreamMDFe = nullptr,
                     const QString& NomeArq = {}, const QStringList* sReplyTo = nullptr,
                     const QStringList* sBCC = nullptr) override;
    // The event request goes as "<id>-procEventoMDFe.xml" with its PDF.
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                           const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                           const QStringList* sReplyTo = nullptr);
    // The event request's XML as UTF-8, written first when it was not yet.
    bool GravarStream(QIODevice& AStream);

    QString GetURLQRCode(const TMDFe& FMDFe);
    QString GetURLConsulta(int CUF, TZUDaTipoAmbiente TipoAmbiente, double Versao = 0);

    [[nodiscard]] static bool cStatConfirmado(int AValue);
    [[nodiscard]] static bool cStatProcessado(int AValue);
    [[nodiscard]] static bool cStatCancelado(int AValue);

    [[nodiscard]] static TSchemaMDFe IdentificaSchema(const QString& AXML);
    [[nodiscard]] static TSchemaMDFe IdentificaSchemaModal(const QString& AXML);
    [[nodiscard]] static TSchemaMDFe IdentificaSchemaEvento(const QString& AXML);
    QString GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaModal(const QString& AXML, double VersaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico);
    [[nodiscard]] static QString GerarChaveContingencia(const TMDFe&) { return {}; }

    void LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, QString& URL);
    QString LerVersaoDeParams(TLayOutMDFe LayOutServico);
    using TZUDaDFe::LerServicoDeParams;
    using TZUDaDFe::LerVersaoDeParams;

    QString GetNomeModeloDFe() override { return QStringLiteral("MDFe"); }
    QString GetNameSpaceURI() override { return QString::fromLatin1(kNamespaceMDFe); }

protected:
    QString NomeSchemaDoServico(const QString& NomeServico) override;

private:
    MDFeImpressoraDAMDFe& impressora();
    QString arquivoSchema(const QString& nome, double versao);

    TStatusZUDaMDFe m_status = TStatusZUDaMDFe::stMDFeIdle;
    MDFeImpressoraDAMDFe* m_damdfe = nullptr;
    std::unique_ptr<TManifestos> m_manifestos;
    TEventoMDFe m_evento;
    std::unique_ptr<TWebServices> m_webServices;
};

} // namespace kiv::fiscal::mdfe
