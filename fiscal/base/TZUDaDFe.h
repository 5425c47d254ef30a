// Base of every fiscal-document component: configuration, certificate and transport facade, the services table
// (addresses, namespaces and SOAP actions by model, state and environment) and the schema files.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogService.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace kiv::fiscal {

class TZUDaIntegrador;

// What the component needs of a mail component; the program's mail service implements it. A QObject so that the
// components linked to it let go of it when it is destroyed.
class TZUDaMail : public QObject {
public:
    virtual ~TZUDaMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString& address) = 0;
    virtual void AddCC(const QString& address) = 0;
    virtual void AddBCC(const QString& address) = 0;
    virtual void AddReplyTo(const QString& address) = 0;
    virtual void setSubject(const QString& subject) = 0;
    virtual void setBody(const QString& html, const QString& plainText) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QByteArray& content, const QString& name) = 0;
    virtual void AddAttachmentFile(const QString& path) = 0;
    virtual void Send() = 0;
};

using TZUDaDFeOnTransmit = std::function<void(const QByteArray& Dados, const QString& URL, const QString& SoapAction,
                                              const QString& MimeType, QByteArray& Resposta, int& HTTPResultCode,
                                              int& InternalErrorCode)>;
using TZUDaDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const QString& URL, const QByteArray& DadosEnviados,
                       const QString& SoapAction, bool& Retentar, bool& Tratado)>;
using TZUDaDFeOnTransmitted = std::function<void(const QByteArray& XML, int HTTPResultCode)>;
using TZUDaGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;

class TZUDaDFe {
public:
    TZUDaDFe();
    virtual ~TZUDaDFe();
    TZUDaDFe(const TZUDaDFe&) = delete;
    TZUDaDFe& operator=(const TZUDaDFe&) = delete;

    [[nodiscard]] TDFeSSL& SSL() { return *m_ssl; }
    [[nodiscard]] TDFeSSL* SSLPtr() { return m_ssl.get(); }
    [[nodiscard]] TConfiguracoes& Configuracoes() { return *m_configuracoes; }

    // Linked components, not owned; a link clears itself when the linked component is destroyed.
    QPointer<TZUDaMail> MAIL;
    QPointer<TZUDaIntegrador> Integrador;
    // The program's dialog service, not owned: the web services show their messages through it when the
    // settings ask them to (Visualizar); without it nothing is shown.
    platform::ui::DialogService* Dialogos = nullptr;

    TZUDaDFeOnTransmit OnTransmit;
    TZUDaDFeOnTransmitError OnTransmitError;
    TZUDaDFeOnTransmitted OnTransmitted;
    std::function<void()> OnStatusChange;
    TZUDaGravarLog OnGerarLog;
    void setOnAntesDeAssinar(TDFeSSLAntesDeAssinar hook) { m_ssl->AntesDeAssinar = std::move(hook); }

    // Replaces the file whole or leaves it as it was; a file that holds an authorised document (with its protocol)
    // is never written over with other bytes: that is logged and false returned.
    bool Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath = {},
                bool ConteudoEhUTF8 = false);
    // While one lives, Gravar keeps the files it accepts (the checks above made as it is called) and Concluir writes
    // them all, with one flush to disk for the batch rather than one per file; one that ends without Concluir (an
    // error on the way) names none of them. One opened inside another joins it: the outer one writes.
    class GravacaoEmLote {
    public:
        explicit GravacaoEmLote(TZUDaDFe& dfe);
        ~GravacaoEmLote();
        GravacaoEmLote(const GravacaoEmLote&) = delete;
        GravacaoEmLote& operator=(const GravacaoEmLote&) = delete;
        // What Gravar would have returned for the last of them: false for a failure the log hook handled.
        bool Concluir();

    private:
        TZUDaDFe& m_dfe;
        bool m_dona = false;
    };
    virtual void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                             const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                             QIODevice* StreamNFe = nullptr, const QString& NomeArq = {},
                             const QStringList* sReplyTo = nullptr, const QStringList* sBCC = nullptr);
    // An event by e-mail: its XML (as `gravarXml` writes it) under `nomeXml` and the PDF `gerarPdf` makes and names,
    // beside a copy of the caller's attachments.
    void EnviarEmailDeEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo,
                             const std::function<void(QIODevice&)>& gravarXml, const std::function<QString()>& gerarPdf,
                             const std::function<QString()>& nomeXml);
    void FazerLog(const QString& Msg, bool& Tratado);
    // Logs "ERRO: " + the text and raises it unless the log hook handled it.
    void GerarException(const QString& Msg, const std::exception* E = nullptr);

    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL);
    virtual double LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                     const QString& NomeServico, double VersaoBase);
    virtual QString LerURLDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase);
    void LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                                 QString& URL);
    void LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico);

    [[nodiscard]] virtual QString GetNomeModeloDFe() { return {}; }
    [[nodiscard]] virtual QString GetNameSpaceURI() { return {}; }

    // Public for the document components and their tests.
    QString ObterArquivoSchema(const QString& nome, double& versao);
    void CarregarIniParams(bool AApenasSeNecessario = true);

protected:
    // Descendants with their own configuration class construct it here.
    explicit TZUDaDFe(const std::function<std::unique_ptr<TConfiguracoes>(TZUDaDFe*)>& criarConfiguracoes);

    [[nodiscard]] virtual QString NomeSchemaDoServico(const QString&) { return {}; }
    [[nodiscard]] virtual QString VersaoDoNomeSchema(const QString& nomeArquivo);
    [[nodiscard]] virtual QString FormatarVersaoSchema(double versao);
    [[nodiscard]] virtual double LerVersaoSchema(const QString& texto);

    QString FPSeparadorVersaoSchema = QStringLiteral("_v");

private:
    struct Lote;
    void Inicializar();
    bool FalhaAoGravar(const std::exception& e);

    std::unique_ptr<TDFeSSL> m_ssl;
    std::unique_ptr<TConfiguracoes> m_configuracoes;
    QStringList m_listaDeSchemas;
    QString m_pathSchemas;
    platform::IniFile m_iniParams;
    bool m_iniParamsCarregado = false;
    std::unique_ptr<Lote> m_lote;
};

// The current date and time in the component's configured time zone; without one set, its state's, with that offset.
QDateTime DataHoraNoFusoConfigurado(TZUDaDFe& componente);

// Version numbers of the services table and schema files: two decimals and a point.
QString FormatarVersao(double versao);

} // namespace kiv::fiscal
