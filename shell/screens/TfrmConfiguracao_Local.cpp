/*
 * Shows a workstation's settings for editing and stores them in "conf.ini", with the certificates
 * and the API accounts in files of their own. Two tables drive the settings: `kLeituras` creates
 * the controls and loads them, and `kGravacoes` saves them, both meeting in `m_controles` under
 * the control's name. The controls are created first and the page builders then place them by
 * name. The certificate and API pages work on in-memory datasets, which reach the disk when
 * `btn1Click` saves. Work outside the window, such as choosing a printer or reading the scale,
 * goes through functions in `m_servicos`, which are tested before they are called.
 */
#include "shell/screens/TfrmConfiguracao_Local.h"

#include "shell/MenuPrincipal.h"

#include "platform/crypto/CryptoError.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/ApiListFile.h"
#include "platform/ini/CertificateListFile.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/rotinas/uFuncoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kiv::shell {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;
using Tipo = TfrmConfiguracao_Local::Tipo;

namespace {

// A key as the first activation reads it: some of "GERAL" carry a trailing blank, which the
// case- and blank-blind lookup finds anyway.
struct Leitura {
    const char* secao;
    const char* chave;
    // Decides twice: which widget `criaControles` makes, and which read method `carrega` uses.
    Tipo tipo;
    // Kept as text for all kinds. `carrega` turns it into a number for a group, and for a check
    // box just "1" means checked.
    const char* padrao;
    // The key in `m_controles` and also the widget's object name. `kGravacoes` and the page
    // builders have to spell it the same way, capitals included.
    const char* controle;
};

// A new setting needs a row here to get a control at all, a row in `kGravacoes` to be saved, and a
// place on a page. The default of a list is found without regard to case, so "xsLibXml2" selects
// the entry "xsLibXML2". Defaults are read as UTF-8, which "HOMOLOGAÇÃO" needs.
constexpr Leitura kLeituras[] = {
    {"NFE", "CAMINHO_DOWNLOAD", Tipo::Texto, "", "edtCaminho_Download_Nfe"},
    // With no choice in the file the documents go to homologation (what invoicing then does): the window says so.
    {"NFE", "AMBIENTE", Tipo::Indice, "1", "rgAmbiente_NFE"},
    {"NFE", "IMPRESSORA", Tipo::Texto, "", "edtNfeImpressora"},
    {"NFE", "MARGEM_DIREITA", Tipo::Texto, "0", "edtNfe_Margem_dir"},
    {"NFE", "MARGEM_ESQUERDA", Tipo::Texto, "0", "edtNfe_Margem_esq"},
    {"NFE", "MARGEM_SUPERIOR", Tipo::Texto, "0", "edtNfe_Margem_sup"},
    {"NFE", "MARGEM_INFERIOR", Tipo::Texto, "0", "edtNfe_Margem_inf"},
    {"NFE", "REFORMA", Tipo::Lista, "NAO", "cbbReforma"},
    {"NFCE", "CSC", Tipo::Texto, "", "edtCSC"},
    {"NFCE", "ID", Tipo::Texto, "", "edtID"},
    {"NFCE", "IMPRESSORA", Tipo::Texto, "", "edtNfceImpressora"},
    {"NFCE", "AMBIENTE", Tipo::Indice, "1", "rgAmbiente_nfce"},
    {"NFCE", "PREVIEW", Tipo::Indice, "1", "rgNfcePreview"},
    {"NFCE", "TAMANHO_PAPEL", Tipo::Indice, "0", "rgNfceTamanho_Papel"},
    {"NFCE", "MARGEM_DIREITA", Tipo::Texto, "0", "edtNfceMargemDireita"},
    {"NFCE", "MARGEM_ESQUERDA", Tipo::Texto, "0", "edtNfceMargemEsquerda"},
    {"NFCE", "MARGEM_SUPERIOR", Tipo::Texto, "0", "edtnfcemargemsup"},
    {"NFCE", "MARGEM_INFERIOR", Tipo::Texto, "0", "edtnfcemargeminf"},
    {"NFCE", "SERIE", Tipo::Texto, "001", "edtNfce_Serie"},
    {"NFSE", "AMBIENTE", Tipo::Indice, "0", "rgAmbiente_NFSE"},
    {"NFSE", "IMPRESSORA", Tipo::Texto, "", "edtNfseImpressora"},
    {"NFSE", "LOGO_PREFEITURA", Tipo::Texto, "", "edtLogo_Prefeitura"},
    {"NFSE", "USUARIO", Tipo::Texto, "", "edtNfseusuario"},
    {"NFSE", "SENHA", Tipo::Texto, "", "edtnfseSenha"},
    {"NFSE", "CAMINHO_SCHEMAS", Tipo::Texto, "", "edtNfseSchemas"},
    {"NFSE", "MODELO_IMP", Tipo::Lista, "DANFSE.fr3", "cbbNfse_modelo_imp"},
    {"GERAL", "LOGO", Tipo::Texto, "", "edtLogo"},
    {"GERAL", "ABERTURA_CAIXA ", Tipo::Lista, "Desconectado", "cbbAbertura_Caixa"},
    {"GERAL", "CAIXA_IMPRIME ", Tipo::Lista, "SIM", "cbbCaixa_Imprime"},
    {"GERAL", "VERSAO ", Tipo::Texto, "0", "edtVersao"},
    {"GERAL", "CAMINHO_SERVIDOR ", Tipo::Texto, "", "edtCaminho_Servidor"},
    {"GERAL", "CAMINHO_FOTOS", Tipo::Texto, "", "edtCaminho_Fotos"},
    {"GERAL", "CAMINHO_KIV_REL", Tipo::Texto, "http://localhost/kiv_rel/", "edtCaminho_Kiv_rel"},
    {"GERAL", "TIPO_LOGIN", Tipo::Lista, "SENHA", "cbbTipo_Login"},
    {"GERAL", "IMPRESSORA_PEDIDO ", Tipo::Texto, "", "edtImpressora_Pedido"},
    {"GERAL", "BANCO_PADRAO ", Tipo::Texto, "", "edtBanco_Padrao"},
    {"GERAL", "CAMINHO_DFE ", Tipo::Texto, "", "edtCaminho_Dfe"},
    {"GERAL", "PYTHON_DLL", Tipo::Texto, "", "edtPython_dll"},
    {"GERAL", "PYTHON_VERSAO", Tipo::Texto, "", "edtPython_versao"},
    {"GERAL", "PYTHON_CAMINHO", Tipo::Texto, "", "edtPython_Caminho"},
    {"GERAL", "LOG", Tipo::Lista, "NAO", "cbbLogs"},
#ifdef Q_OS_WIN
    {"GERAL", "CRYPTLIB", Tipo::Lista, "cryWinCrypt", "cbbCryptLib"},
    {"GERAL", "HTTPLIB", Tipo::Lista, "httpWinHttp", "cbbHttpLib"},
    {"GERAL", "SSLLIB", Tipo::Lista, "libWinCrypt", "cbbSSLLib"},
#else
    {"GERAL", "CRYPTLIB", Tipo::Lista, "cryOpenSSL", "cbbCryptLib"},
    {"GERAL", "HTTPLIB", Tipo::Lista, "httpOpenSSl", "cbbHttpLib"},
    {"GERAL", "SSLLIB", Tipo::Lista, "libOpenSSL", "cbbSSLLib"},
#endif
    {"GERAL", "XMLSIGNLIB", Tipo::Lista, "xsLibXml2", "cbbXmlSignLib"},
    {"GERAL", "SSLTYPE", Tipo::Lista, "LT_all", "cbbSSLType"},
    {"EMAIL", "SMTP", Tipo::Texto, "", "edtSMPTHost"},
    {"EMAIL", "PORTA", Tipo::Texto, "", "edtSMPTPorta"},
    {"EMAIL", "AUTENTICACAO", Tipo::Lista, "NAO", "cbbsmtpTLS"},
    {"EMAIL", "SSL", Tipo::Lista, "NAO", "cbbsmtpSSL"},
    {"EMAIL", "SSL_TYPE", Tipo::Lista, "NAO", "cbbSmtpSSL_Type"},
    {"EMAIL", "EMAIL", Tipo::Texto, "", "edtEmail"},
    {"EMAIL", "USUARIO", Tipo::Texto, "", "edtSMPTUsuario"},
    {"EMAIL", "SENHA", Tipo::Texto, "", "edtSMTPSenha"},
    {"EMAIL", "ASSINATURA", Tipo::Texto, "", "edtAssinatura"},
    {"EMAIL", "EMAILCOPIA", Tipo::Texto, "", "edtEmailcopia"},
    {"LOJA_VIRTUAL", "PRECOPADRAO", Tipo::Lista, "SITE", "cbbPreco_Padrao"},
    {"BALANCA", "MODELO", Tipo::Lista, "", "cbbBalanca_Modelo"},
    {"BALANCA", "PORTA", Tipo::Lista, "", "cbbBalanca_Porta"},
    {"BALANCA", "BAUD", Tipo::Lista, "9600", "cbbBalanca_Baud"},
    {"TEF", "AUTORIZADOR", Tipo::Texto, "", "edtTef_Autorizador"},
    {"TEF", "CONFIRMAR", Tipo::Flag, "1", "chkConfirmarAutomaticamente"},
    {"TEF", "TRANSACAO", Tipo::Lista, "Confirmar", "cbbTransacaoPendente"},
    {"TEF", "INICIALIZACAO", Tipo::Lista, "Processar Pendentes", "cbbTransacaoPendenteInicializacao"},
    {"TEF", "MODELO", Tipo::Lista, "tefApiPayGoWeb", "cbbTef_Modelo"},
    {"TEF", "SERVIDOR", Tipo::Texto, "", "edtTef_Servidor"},
    {"TEF", "PORTA_PINPAD", Tipo::Texto, "", "edtTef_PortaPinPad"},
    {"TEF", "EMPRESA", Tipo::Texto, "", "edtTef_Empresa"},
    {"TEF", "FILIAL", Tipo::Texto, "", "edtTef_Filial"},
    {"TEF", "TERMINAL", Tipo::Texto, "", "edtTef_Terminal"},
    {"TEF", "BIBLIOTECA", Tipo::Texto, "", "edtTef_Biblioteca"},
    {"TEF", "CERTIFICADO", Tipo::Texto, "", "edtTef_Certificado"},
    {"TEF", "AMBIENTE", Tipo::Lista, "", "cbbTef_Ambiente"},
    {"TEF", "PARAM_COMUNICACAO", Tipo::Texto, "", "edtTef_ParamComunicacao"},
    {"TEF", "GERENCIADOR", Tipo::Lista, "Gerenciador Padrão", "cbbTef_Gerenciador"},
    {"TEF", "PASTA_REQUISICAO", Tipo::Texto, "", "edtTef_PastaRequisicao"},
    {"TEF", "PASTA_RESPOSTA", Tipo::Texto, "", "edtTef_PastaResposta"},
    {"PIX", "AMBIENTE", Tipo::Lista, "HOMOLOGAÇÃO", "cbbPix_Ambiente"},
    {"PIX", "PSP", Tipo::Texto, "", "edtPix_PSP"},
    {"MDFE", "AMBIENTE", Tipo::Indice, "1", "rgAmbiente_MDFe"},
};

// What "Gravar" writes, in its order. "VERSAO" and the section "BANCO" are never written.
struct Gravacao {
    const char* secao;
    const char* chave;
    // Must name a control that `kLeituras` creates. The kind of that control, and not a column
    // here, decides how the value is written.
    const char* controle;
};

// The keys carry no trailing blank here, unlike some in `kLeituras`. `edtCaminho_Dfe` is written
// twice, under "GERAL" and under "NFE", while loading takes it from "GERAL"; the two copies stay
// equal as long as both rows remain.
constexpr Gravacao kGravacoes[] = {
    {"GERAL", "LOGO", "edtLogo"},
    {"GERAL", "ABERTURA_CAIXA", "cbbAbertura_Caixa"},
    {"GERAL", "CAIXA_IMPRIME", "cbbCaixa_Imprime"},
    {"GERAL", "CAMINHO_SERVIDOR", "edtCaminho_Servidor"},
    {"GERAL", "CAMINHO_FOTOS", "edtCaminho_Fotos"},
    {"GERAL", "CAMINHO_KIV_REL", "edtCaminho_Kiv_rel"},
    {"GERAL", "TIPO_LOGIN", "cbbTipo_Login"},
    {"GERAL", "IMPRESSORA_PEDIDO", "edtImpressora_Pedido"},
    {"GERAL", "BANCO_PADRAO", "edtBanco_Padrao"},
    {"GERAL", "PYTHON_DLL", "edtPython_dll"},
    {"GERAL", "PYTHON_VERSAO", "edtPython_versao"},
    {"GERAL", "PYTHON_CAMINHO", "edtPython_Caminho"},
    {"GERAL", "CRYPTLIB", "cbbCryptLib"},
    {"GERAL", "HTTPLIB", "cbbHttpLib"},
    {"GERAL", "SSLLIB", "cbbSSLLib"},
    {"GERAL", "XMLSIGNLIB", "cbbXmlSignLib"},
    {"GERAL", "SSLTYPE", "cbbSSLType"},
    {"GERAL", "CAMINHO_DFE", "edtCaminho_Dfe"},
    {"GERAL", "LOG", "cbbLogs"},
    {"NFE", "CAMINHO_DFE", "edtCaminho_Dfe"},
    {"NFE", "CAMINHO_DOWNLOAD", "edtCaminho_Download_Nfe"},
    {"NFE", "AMBIENTE", "rgAmbiente_NFE"},
    {"NFE", "IMPRESSORA", "edtNfeImpressora"},
    {"NFE", "REFORMA", "cbbReforma"},
    {"NFE", "MARGEM_SUPERIOR", "edtNfe_Margem_sup"},
    {"NFE", "MARGEM_INFERIOR", "edtNfe_Margem_inf"},
    {"NFE", "MARGEM_ESQUERDA", "edtNfe_Margem_esq"},
    {"NFE", "MARGEM_DIREITA", "edtNfe_Margem_dir"},
    {"NFCE", "CSC", "edtCSC"},
    {"NFCE", "ID", "edtID"},
    {"NFCE", "IMPRESSORA", "edtNfceImpressora"},
    {"NFCE", "AMBIENTE", "rgAmbiente_nfce"},
    {"NFCE", "PREVIEW", "rgNfcePreview"},
    {"NFCE", "TAMANHO_PAPEL", "rgNfceTamanho_Papel"},
    {"NFCE", "MARGEM_ESQUERDA", "edtNfceMargemEsquerda"},
    {"NFCE", "MARGEM_DIREITA", "edtNfceMargemDireita"},
    {"NFCE", "MARGEM_SUPERIOR", "edtnfcemargemsup"},
    {"NFCE", "MARGEM_INFERIOR", "edtnfcemargeminf"},
    {"NFCE", "SERIE", "edtNfce_Serie"},
    {"NFSE", "AMBIENTE", "rgAmbiente_NFSE"},
    {"NFSE", "IMPRESSORA", "edtNfseImpressora"},
    {"NFSE", "LOGO_PREFEITURA", "edtLogo_Prefeitura"},
    {"NFSE", "USUARIO", "edtNfseusuario"},
    {"NFSE", "SENHA", "edtnfseSenha"},
    {"NFSE", "MODELO_IMP", "cbbNfse_modelo_imp"},
    {"NFSE", "CAMINHO_SCHEMAS", "edtNfseSchemas"},
    {"MDFE", "AMBIENTE", "rgAmbiente_MDFe"},
    {"EMAIL", "SMTP", "edtSMPTHost"},
    {"EMAIL", "PORTA", "edtSMPTPorta"},
    {"EMAIL", "AUTENTICACAO", "cbbsmtpTLS"},
    {"EMAIL", "SSL", "cbbsmtpSSL"},
    {"EMAIL", "SSL_TYPE", "cbbSmtpSSL_Type"},
    {"EMAIL", "EMAIL", "edtEmail"},
    {"EMAIL", "USUARIO", "edtSMPTUsuario"},
    {"EMAIL", "SENHA", "edtSMTPSenha"},
    {"EMAIL", "ASSINATURA", "edtAssinatura"},
    {"EMAIL", "EMAILCOPIA", "edtEmailcopia"},
    {"LOJA_VIRTUAL", "PRECOPADRAO", "cbbPreco_Padrao"},
    {"BALANCA", "MODELO", "cbbBalanca_Modelo"},
    {"BALANCA", "PORTA", "cbbBalanca_Porta"},
    {"BALANCA", "BAUD", "cbbBalanca_Baud"},
    {"TEF", "AUTORIZADOR", "edtTef_Autorizador"},
    {"TEF", "CONFIRMAR", "chkConfirmarAutomaticamente"},
    {"TEF", "TRANSACAO", "cbbTransacaoPendente"},
    {"TEF", "INICIALIZACAO", "cbbTransacaoPendenteInicializacao"},
    {"TEF", "MODELO", "cbbTef_Modelo"},
    {"TEF", "SERVIDOR", "edtTef_Servidor"},
    {"TEF", "PORTA_PINPAD", "edtTef_PortaPinPad"},
    {"TEF", "EMPRESA", "edtTef_Empresa"},
    {"TEF", "FILIAL", "edtTef_Filial"},
    {"TEF", "TERMINAL", "edtTef_Terminal"},
    {"TEF", "BIBLIOTECA", "edtTef_Biblioteca"},
    {"TEF", "CERTIFICADO", "edtTef_Certificado"},
    {"TEF", "AMBIENTE", "cbbTef_Ambiente"},
    {"TEF", "PARAM_COMUNICACAO", "edtTef_ParamComunicacao"},
    {"TEF", "GERENCIADOR", "cbbTef_Gerenciador"},
    {"TEF", "PASTA_REQUISICAO", "edtTef_PastaRequisicao"},
    {"TEF", "PASTA_RESPOSTA", "edtTef_PastaResposta"},
    {"PIX", "AMBIENTE", "cbbPix_Ambiente"},
    {"PIX", "PSP", "edtPix_PSP"},
};

// Passwords, tokens and the consumer security code: written protected, shown masked.
const QStringList& protegidos()
{
    // The TEF company code is a partner token at some card services.
    static const QStringList nomes{QStringLiteral("edtCSC"), QStringLiteral("edtnfseSenha"),
                                   QStringLiteral("edtSMTPSenha"), QStringLiteral("edtTef_Empresa")};
    // Three places ask this list: `criaControles` to mask the edit, `carrega` to open the stored
    // value and `valorGravado` to protect it again. A name added here changes all three together,
    // so that what is written protected is also opened on reading.
    return nomes;
}

// Reads the literals as UTF-8, because entries such as "Homologação" have accents that Latin-1
// decoding would garble.
QStringList lista(std::initializer_list<const char*> itens)
{
    QStringList out;
    for (const char* i : itens)
        out << QString::fromUtf8(i);
    return out;
}

// Two lists are absent on purpose and so start empty: `cbbNfse_modelo_imp` is filled by
// `setModelosNfse` from the report folder, and `cbbSmtpSSL_Type` by `FormCreate`. The text of an
// entry is what gets saved, so rewording one leaves files with the old wording without a match.
// For `cbbBalanca_Modelo` the order counts too, since `valoresComponentes` passes its index.
const QHash<QString, QStringList>& entradasListas()
{
    static const QHash<QString, QStringList> listas{
        {QStringLiteral("cbbReforma"), lista({"SIM", "NAO"})},
        {QStringLiteral("cbbAbertura_Caixa"), lista({"Conectado", "Desconectado"})},
        {QStringLiteral("cbbCaixa_Imprime"), lista({"SIM", "NAO"})},
        {QStringLiteral("cbbTipo_Login"), lista({"DIGITAL", "SENHA"})},
        {QStringLiteral("cbbLogs"), lista({"NAO", "SIM"})},
#ifdef Q_OS_WIN
        {QStringLiteral("cbbCryptLib"), lista({"cryNone", "cryOpenSSL", "cryCapicom", "cryWincrypt"})},
        {QStringLiteral("cbbHttpLib"), lista({"httpNone", "httpWinInet", "httpWinHttp", "httpOpenSSl", "httpIndy"})},
        {QStringLiteral("cbbSSLLib"),
         lista({"libNone", "libOpenSSL", "libCapicom", "libCapicomDelphiSoap", "libWinCrypt", "libCustom"})},
        {QStringLiteral("cbbXmlSignLib"), lista({"xsNone", "xsXmlSec", "xsMsXML", "xsMsXMLCapicom", "xsLibXML2", ""})},
#else
        // Only the libraries this system has: the Windows ones do not exist here.
        {QStringLiteral("cbbCryptLib"), lista({"cryNone", "cryOpenSSL"})},
        {QStringLiteral("cbbHttpLib"), lista({"httpNone", "httpOpenSSl"})},
        {QStringLiteral("cbbSSLLib"), lista({"libNone", "libOpenSSL", "libCustom"})},
        {QStringLiteral("cbbXmlSignLib"), lista({"xsNone", "xsLibXML2", ""})},
#endif
        {QStringLiteral("cbbSSLType"),
         lista({"LT_all", "LT_SSHv2", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2"})},
        {QStringLiteral("cbbsmtpTLS"), lista({"SIM", "NAO"})},
        {QStringLiteral("cbbsmtpSSL"), lista({"SIM", "NAO"})},
        {QStringLiteral("cbbPreco_Padrao"), lista({"VAREJO", "ATACADO", "SITE"})},
        {QStringLiteral("cbbBalanca_Modelo"), lista({"Nenhuma", "Filizola", "Toledo"})},
        {QStringLiteral("cbbBalanca_Porta"), lista({"", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"})},
        {QStringLiteral("cbbBalanca_Baud"),
         lista({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600"})},
        {QStringLiteral("cbbTransacaoPendente"), lista({"Confirmar", "Estornar", "Perguntar"})},
        {QStringLiteral("cbbTransacaoPendenteInicializacao"),
         lista({"Não Fazer nada", "Processar Pendentes", "Cancelar/Estornar"})},
        {QStringLiteral("cbbTef_Ambiente"), lista({"", "Homologação", "Produção"})},
        {QStringLiteral("cbbTef_Gerenciador"), lista({"Gerenciador Padrão", "PayGo"})},
        {QStringLiteral("cbbTef_Modelo"),
         lista({"tefApiPayGoWeb", "tefApiCliSiTEF", "tefApiElgin", "tefStoneAutoTEF", "tefAditumAPI", "tefScopeAPI",
                "tefDestaxaAPI", "tefTPag", "tefEquals", "tefDirectPin", "tefTXT", "tefAuttar"})},
        {QStringLiteral("cbbPix_Ambiente"), lista({"PRODUÇÃO", "HOMOLOGAÇÃO"})},
    };
    return listas;
}

// The position of an option is the number kept in the file: "Produção" is 0 and "Homologação" 1,
// so the default "1" of `rgAmbiente_NFE` selects homologation. Reordering or inserting options
// would change the meaning of files already written; new ones can go at the end.
const QHash<QString, QStringList>& opcoesGrupos()
{
    static const QHash<QString, QStringList> grupos{
        {QStringLiteral("rgAmbiente_NFE"), lista({"Produção", "Homologação", "Sandbox"})},
        {QStringLiteral("rgAmbiente_nfce"), lista({"Produção", "Homologação", "Sandbox"})},
        {QStringLiteral("rgAmbiente_NFSE"), lista({"Produção", "Homologação", "Sandbox"})},
        {QStringLiteral("rgNfcePreview"), lista({"Sim", "Não"})},
        {QStringLiteral("rgNfceTamanho_Papel"), lista({"Cupom", "A4"})},
        {QStringLiteral("rgAmbiente_MDFe"), lista({"Produção", "Homologação"})},
    };
    return grupos;
}

// Selects the entry that matches without regard to case; none when no entry does.
void selecionaLista(QComboBox* combo, const QString& valor)
{
    // Stays -1 unless an entry matches, and the first match wins. On Windows "cryWinCrypt" finds
    // the entry "cryWincrypt" this way.
    int achado = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(valor, Qt::CaseInsensitive) == 0) {
            achado = i;
            break;
        }
    }
    // Set even when nothing was found, so that an unknown value clears the earlier choice and does
    // not leave it standing as if it had been read.
    combo->setCurrentIndex(achado);
}

// Gives the class of an exception without its namespace, for the message of the mail test.
// `typeid` on a reference to a polymorphic class yields the thrown class, not `std::exception`.
QString nomeClasse(const std::exception& e)
{
    int status = 0;
    // The demangler allocates its result with `malloc`, so the pointer has to be released with
    // `std::free` and not with `delete`.
    std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    // When demangling fails the raw type name is used, so the message still names something.
    QString texto = status == 0 && nome ? QString::fromLatin1(nome.get()) : QString::fromLatin1(typeid(e).name());
    // For "std::runtime_error" the last "::" is at 3, and the text from 5 on is "runtime_error". A
    // name without a namespace is returned whole.
    const auto pos = texto.lastIndexOf(QLatin1String("::"));
    return pos >= 0 ? texto.mid(pos + 2) : texto;
}

} // namespace

// `buildUi` has to come before `FormCreate`, which fills a combo that `buildUi` creates. The
// settings are not read here: until `carrega` is called, the lists and groups have no choice and
// the edits are empty.
TfrmConfiguracao_Local::TfrmConfiguracao_Local(platform::db::MemDataset& cdsCertificados,
                                               platform::db::MemDataset& cdsApi, platform::ui::DialogService& dialogs,
                                               const platform::crypto::SecretProtector& protector,
                                               QString programFolder, QString workFolder,
                                               ServicosConfiguracaoLocal servicos, QWidget* parent)
    : BaseWindow(parent), m_cdsCertificados(cdsCertificados), m_cdsApi(cdsApi), m_dialogs(dialogs),
      m_protector(protector), m_programFolder(std::move(programFolder)), m_workFolder(std::move(workFolder)),
      m_servicos(std::move(servicos))
{
    buildUi();
    FormCreate();
}

TfrmConfiguracao_Local::~TfrmConfiguracao_Local() = default;

// Makes one widget for each control name in `kLeituras` and registers it, without placing it. The
// widgets start as children of the window and move to their page when a builder puts them in a
// layout.
void TfrmConfiguracao_Local::criaControles()
{
    for (const Leitura& l : kLeituras) {
        const QString nome = QString::fromLatin1(l.controle);
        // Should a name occur twice in the table, its first row makes the control and decides the
        // kind.
        if (m_controles.contains(nome))
            continue;
        Controle c;
        c.tipo = l.tipo;
        switch (l.tipo) {
        case Tipo::Texto: {
            auto* e = new QLineEdit(this);
            // `edtVersao` is masked as well, but it is not in `protegidos()`, so its value is read
            // as plain text.
            if (protegidos().contains(nome) || nome == QLatin1String("edtVersao"))
                e->setEchoMode(QLineEdit::Password);
            c.widget = e;
            break;
        }
        case Tipo::Lista: {
            auto* cb = new QComboBox(this);
            cb->addItems(entradasListas().value(nome));
            // A combo box selects its first entry when entries are added to an empty one. Without
            // this reset, a setting that was not loaded would look like a deliberate choice.
            cb->setCurrentIndex(-1);
            c.widget = cb;
            break;
        }
        case Tipo::Indice: {
            auto* g = new QGroupBox(this);
            auto* lay = new QHBoxLayout(g);
            c.grupo = new QButtonGroup(g);
            const QStringList opcoes = opcoesGrupos().value(nome);
            for (int i = 0; i < opcoes.size(); ++i) {
                auto* rb = new QRadioButton(opcoes[i], g);
                rb->setObjectName(nome + QString::number(i));
                // The id is the option's position, the same number that `indice` returns and
                // `btn1Click` writes to the file.
                c.grupo->addButton(rb, i);
                lay->addWidget(rb);
            }
            lay->addStretch();
            c.widget = g;
            break;
        }
        // The caption is fixed because `kLeituras` has a single row of this kind; a second one
        // would need a caption of its own.
        case Tipo::Flag:
            c.widget = new QCheckBox(QStringLiteral("Confirmar Transação Automaticamente"), this);
            break;
        }
        c.widget->setObjectName(nome);
        // Registered with its kind, so that loading, saving and `texto` can tell which widget
        // class to expect behind the plain `QWidget` pointer.
        m_controles.insert(nome, c);
    }
}

// Returns null for an unknown name. The lookup does not add an entry, as `[]` on the map would.
QWidget* TfrmConfiguracao_Local::controle(const QString& nome) const
{
    const auto it = m_controles.constFind(nome);
    return it == m_controles.constEnd() ? nullptr : it->widget;
}

// Null both for an unknown name and for a control that is not a line edit.
QLineEdit* TfrmConfiguracao_Local::edit(const QString& nome) const
{
    return qobject_cast<QLineEdit*>(controle(nome));
}

namespace {

// Adds a tab with a form layout and returns the layout for the caller to fill. It serves the outer
// tabs and the inner ones of the DFe page alike.
QFormLayout* pagina(QTabWidget* abas, const QString& titulo)
{
    auto* w = new QWidget(abas);
    abas->addTab(w, titulo);
    auto* f = new QFormLayout(w);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

} // namespace

// `criaControles` must run before the page builders, because they fetch the controls by name and
// get null for one not made yet. The order of the builder calls is the order of the tabs.
void TfrmConfiguracao_Local::buildUi()
{
    setObjectName(QStringLiteral("frmConfiguracao_Local"));
    setWindowTitle(QStringLiteral("Configurações Locais"));
    // The flags ask for a title, a system menu and a close button, with no minimize or maximize
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(836, 520);
    criaControles();

    auto* raiz = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    raiz->addWidget(pgc1);

    buildGeral();
    buildDfe();
    buildCertificados();
    buildEmail();
    buildLojaVirtual();
    buildBalanca();
    buildApi();
    buildCaixa();
    buildPython();

    auto* rodape = new QHBoxLayout;
    btn4 = novoBotao("btn4", QStringLiteral("Verificar Sefaz"));
    rodape->addWidget(btn4);
    rodape->addStretch();
    btn1 = novoBotao("btn1", QStringLiteral("Gravar"));
    btn2 = novoBotao("btn2", QStringLiteral("Fechar"));
    rodape->addWidget(btn1);
    rodape->addWidget(btn2);
    raiz->addLayout(rodape);
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn1Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn2Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn4Click(); }); });

    QStringList modelos;
    // The print models offered are the ".fr3" files in this folder of the program, sorted by name.
    // If the folder does not exist the list is empty, and so is the combo.
    const QDir pasta(m_programFolder + QStringLiteral("/relatorios/nfse"));
    for (const QFileInfo& fi : pasta.entryInfoList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name))
        modelos << fi.fileName();
    setModelosNfse(modelos);
}

// Creates and names the button; connecting and placing it are left to the caller.
QPushButton* TfrmConfiguracao_Local::novoBotao(const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Builds a form row from an existing control, which takes the free width, and a narrow "..."
// button. The handler comes as a member pointer and runs on this window inside `guarded`, like the
// other buttons. The control named must already be in `m_controles`.
QWidget* TfrmConfiguracao_Local::comBotao(const char* nome, const char* botao, void (TfrmConfiguracao_Local::*h)())
{
    auto* linha = new QWidget(this);
    auto* lay = new QHBoxLayout(linha);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(controle(nome), 1);
    auto* b = novoBotao(botao, QStringLiteral("..."));
    b->setFixedWidth(30);
    connect(b, &QPushButton::clicked, this, [this, h] { platform::ui::guarded(this, [&] { (this->*h)(); }); });
    lay->addWidget(b);
    return linha;
}

// Lets the builders pass literals. Control names are plain ASCII, so the conversion cannot change
// them.
QWidget* TfrmConfiguracao_Local::controle(const char* nome) const
{
    return controle(QString::fromLatin1(nome));
}

// Folder edits of an older layout: kept on the pages, neither loaded nor saved.
QLineEdit* TfrmConfiguracao_Local::caminhoSalvar(const char* nome, bool somenteLeitura)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Geral
void TfrmConfiguracao_Local::buildGeral()
{
    // The logo, the order printer and the default bank have a picker button beside them; its
    // result goes into the same edit that is loaded and saved.
    auto* f = pagina(pgc1, QStringLiteral("Geral"));
    f->addRow(QStringLiteral("Logo"), comBotao("edtLogo", "btn10", &TfrmConfiguracao_Local::btn10Click));
    f->addRow(QStringLiteral("Abertura do caixa"), controle("cbbAbertura_Caixa"));
    f->addRow(QStringLiteral("Caixa imprime"), controle("cbbCaixa_Imprime"));
    f->addRow(QStringLiteral("Versão"), controle("edtVersao"));
    f->addRow(QStringLiteral("Caminho servidor"), controle("edtCaminho_Servidor"));
    f->addRow(QStringLiteral("Caminho fotos"), controle("edtCaminho_Fotos"));
    f->addRow(QStringLiteral("Tipo de login"), controle("cbbTipo_Login"));
    f->addRow(QStringLiteral("Impressora pedido"),
              comBotao("edtImpressora_Pedido", "btn16", &TfrmConfiguracao_Local::btn16Click));
    f->addRow(QStringLiteral("Banco padrão"), comBotao("edtBanco_Padrao", "btn17", &TfrmConfiguracao_Local::btn17Click));
    f->addRow(QStringLiteral("Caminho Kiv Rel"), controle("edtCaminho_Kiv_rel"));
    f->addRow(QStringLiteral("Log"), controle("cbbLogs"));
    auto* avanco = new QLineEdit(this);
    avanco->setObjectName(QStringLiteral("edtAvanco_Impressora"));
    f->addRow(QStringLiteral("Avanço Impressora"), avanco);
}

// DFe, with its own pages
void TfrmConfiguracao_Local::buildDfe()
{
    // This page holds a second set of tabs. `FormShow` sends both sets back to their first tab.
    auto* w = new QWidget(pgc1);
    pgc1->addTab(w, QStringLiteral("DFe"));
    auto* lay = new QVBoxLayout(w);
    pgcDfe = new QTabWidget(w);
    pgcDfe->setObjectName(QStringLiteral("pgcDfe"));
    lay->addWidget(pgcDfe);

    auto* g = pagina(pgcDfe, QStringLiteral("Geral"));
    g->addRow(QStringLiteral("SSL Lib"), controle("cbbSSLLib"));
    g->addRow(QStringLiteral("Crypt Lib"), controle("cbbCryptLib"));
    g->addRow(QStringLiteral("Http Lib"), controle("cbbHttpLib"));
    g->addRow(QStringLiteral("XmlSign Lib"), controle("cbbXmlSignLib"));
    g->addRow(QStringLiteral("SSL Type"), controle("cbbSSLType"));
    g->addRow(QStringLiteral("Caminho DFe"), controle("edtCaminho_Dfe"));
    g->addRow(QStringLiteral("Reforma tributária"), controle("cbbReforma"));

    auto* nfe = pagina(pgcDfe, QStringLiteral("NFe"));
    nfe->addRow(QStringLiteral("Ambiente"), controle("rgAmbiente_NFE"));
    nfe->addRow(QStringLiteral("Caminho download"), controle("edtCaminho_Download_Nfe"));
    nfe->addRow(QStringLiteral("Impressora"), comBotao("edtNfeImpressora", "btn5", &TfrmConfiguracao_Local::btn5Click));
    nfe->addRow(QStringLiteral("Margem superior"), controle("edtNfe_Margem_sup"));
    nfe->addRow(QStringLiteral("Margem inferior"), controle("edtNfe_Margem_inf"));
    nfe->addRow(QStringLiteral("Margem esquerda"), controle("edtNfe_Margem_esq"));
    nfe->addRow(QStringLiteral("Margem direita"), controle("edtNfe_Margem_dir"));
    nfe->addRow(QStringLiteral("Caminho salvar"), caminhoSalvar("edtCaminho_Salvar_Nfe", true));

    auto* nfce = pagina(pgcDfe, QStringLiteral("NFCe"));
    nfce->addRow(QStringLiteral("CSC"), controle("edtCSC"));
    nfce->addRow(QStringLiteral("ID"), controle("edtID"));
    nfce->addRow(QStringLiteral("Impressora"),
                 comBotao("edtNfceImpressora", "btn3", &TfrmConfiguracao_Local::btn3Click));
    nfce->addRow(QStringLiteral("Ambiente"), controle("rgAmbiente_nfce"));
    nfce->addRow(QStringLiteral("Preview"), controle("rgNfcePreview"));
    nfce->addRow(QStringLiteral("Tamanho do papel"), controle("rgNfceTamanho_Papel"));
    nfce->addRow(QStringLiteral("Margem esquerda"), controle("edtNfceMargemEsquerda"));
    nfce->addRow(QStringLiteral("Margem direita"), controle("edtNfceMargemDireita"));
    nfce->addRow(QStringLiteral("Margem superior"), controle("edtnfcemargemsup"));
    nfce->addRow(QStringLiteral("Margem inferior"), controle("edtnfcemargeminf"));
    nfce->addRow(QStringLiteral("Série"), controle("edtNfce_Serie"));
    nfce->addRow(QStringLiteral("Caminho salvar"), caminhoSalvar("edtCaminho_Salvar_Nfce", true));
    lblAvisoNfce = new QLabel(this);
    lblAvisoNfce->setObjectName(QStringLiteral("lblAvisoNfce"));
    lblAvisoNfce->setWordWrap(true);
    lblAvisoNfce->setStyleSheet(QStringLiteral("color: #b00000"));
    // Hidden until `mostraAvisoNfce` has a text to show, so that no empty row takes up space.
    lblAvisoNfce->hide();
    // Added without a caption, so the warning spans both columns of the form and has room to wrap.
    nfce->addRow(lblAvisoNfce);

    auto* nfse = pagina(pgcDfe, QStringLiteral("NFSe"));
    nfse->addRow(QStringLiteral("Ambiente"), controle("rgAmbiente_NFSE"));
    nfse->addRow(QStringLiteral("Impressora"),
                 comBotao("edtNfseImpressora", "btn6", &TfrmConfiguracao_Local::btn6Click));
    nfse->addRow(QStringLiteral("Logo prefeitura"),
                 comBotao("edtLogo_Prefeitura", "btn9", &TfrmConfiguracao_Local::btn9Click));
    nfse->addRow(QStringLiteral("Usuário"), controle("edtNfseusuario"));
    nfse->addRow(QStringLiteral("Senha"), controle("edtnfseSenha"));
    auto* margens = new QWidget(this);
    auto* ml = new QHBoxLayout(margens);
    ml->setContentsMargins(0, 0, 0, 0);
    for (const char* m : {"edtNfse_Margem_esq", "edtNfse_Margem_sup", "edtNfse_Margem_dir", "edtNfse_Margem_inf"}) {
        auto* e = new QLineEdit(margens);
        e->setObjectName(QString::fromLatin1(m));
        ml->addWidget(e);
    }
    nfse->addRow(QStringLiteral("Margens"), margens);
    nfse->addRow(QStringLiteral("Modelo impressão"), controle("cbbNfse_modelo_imp"));
    nfse->addRow(QStringLiteral("Schemas"), comBotao("edtNfseSchemas", "btn12", &TfrmConfiguracao_Local::btn12Click));
    nfse->addRow(QStringLiteral("Caminho salvar"), caminhoSalvar("edtCaminho_Salvar_Nfse", false));

    auto* mdfe = pagina(pgcDfe, QStringLiteral("MDFe"));
    mdfe->addRow(QStringLiteral("Ambiente"), controle("rgAmbiente_MDFe"));
    mdfe->addRow(QStringLiteral("Caminho salvar"), caminhoSalvar("edtCaminho_Salvar_Mdfe", false));
}

// Certificados
void TfrmConfiguracao_Local::buildCertificados()
{
    // The edits on this page are not settings and are not in `m_controles`, so `carrega` and the
    // `kGravacoes` loop do not touch them. They are input for a new row, which `BitBtn1Click` adds
    // to the dataset shown in the grid.
    auto* w = new QWidget(pgc1);
    pgc1->addTab(w, QStringLiteral("Certificados"));
    auto* lay = new QVBoxLayout(w);
    dbgrdCertificados = new platform::ui::DbGrid(w);
    dbgrdCertificados->setObjectName(QStringLiteral("dbgrdCertificados"));
    // Grid and handlers work on the same dataset, so an added or deleted row shows without the
    // grid being filled again.
    m_dsCertificados.setDataset(&m_cdsCertificados);
    dbgrdCertificados->setDataSource(&m_dsCertificados);
    // The dataset has a "senha" field too, which is left out of the columns so that the password
    // is not displayed.
    dbgrdCertificados->setColumns({{QStringLiteral("certificado"), QStringLiteral("Certificado"), 200},
                                   {QStringLiteral("nome"), QStringLiteral("Nome"), 160},
                                   {QStringLiteral("validade"), QStringLiteral("Validade"), 90},
                                   {QStringLiteral("caminho"), QStringLiteral("Caminho"), 200},
                                   {QStringLiteral("url"), QStringLiteral("URL"), 120}});
    lay->addWidget(dbgrdCertificados, 1);
    auto* f = new QFormLayout;
    lay->addLayout(f);
    Edit1 = new QLineEdit(w);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* linha = new QWidget(w);
    auto* ll = new QHBoxLayout(linha);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(Edit1, 1);
    auto* sb = novoBotao("SpeedButton1", QStringLiteral("..."));
    sb->setFixedWidth(30);
    // Fills `Edit1` from the certificate picker, while the button beside `edtCaminho` chooses a
    // file. `BitBtn1Click` accepts one of the two, not both.
    connect(sb, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { SpeedButton1Click(); }); });
    ll->addWidget(sb);
    f->addRow(QStringLiteral("Certificado"), linha);
    Edit2 = new QLineEdit(w);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Senha"), Edit2);
    Edit3 = new QLineEdit(w);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    f->addRow(QStringLiteral("Nome"), Edit3);
    dtp1 = new QDateEdit(w);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setCalendarPopup(true);
    dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->addRow(QStringLiteral("Validade"), dtp1);
    edtCaminho = new QLineEdit(w);
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    auto* linha2 = new QWidget(w);
    auto* l2 = new QHBoxLayout(linha2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(edtCaminho, 1);
    auto* b18 = novoBotao("btn18", QStringLiteral("..."));
    b18->setFixedWidth(30);
    connect(b18, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn18Click(); }); });
    l2->addWidget(b18);
    f->addRow(QStringLiteral("Caminho"), linha2);
    edtURL = new QLineEdit(w);
    edtURL->setObjectName(QStringLiteral("edtURL"));
    edtURL->setEnabled(false);
    f->addRow(QStringLiteral("URL"), edtURL);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* add = novoBotao("BitBtn1", QStringLiteral("Adicionar"));
    auto* del = novoBotao("btn8", QStringLiteral("Deletar"));
    connect(add, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { BitBtn1Click(); }); });
    connect(del, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn8Click(); }); });
    botoes->addWidget(add);
    botoes->addWidget(del);
    lay->addLayout(botoes);
}

// Email
void TfrmConfiguracao_Local::buildEmail()
{
    // The entries of the SSL type list come from `FormCreate` and not from `entradasListas()`. The
    // test button sends through the mail service in `m_servicos`.
    auto* f = pagina(pgc1, QStringLiteral("Email"));
    f->addRow(QStringLiteral("Host SMTP"), controle("edtSMPTHost"));
    f->addRow(QStringLiteral("Porta"), controle("edtSMPTPorta"));
    f->addRow(QStringLiteral("TLS"), controle("cbbsmtpTLS"));
    f->addRow(QStringLiteral("SSL"), controle("cbbsmtpSSL"));
    f->addRow(QStringLiteral("Tipo SSL"), controle("cbbSmtpSSL_Type"));
    f->addRow(QStringLiteral("Email"), controle("edtEmail"));
    f->addRow(QStringLiteral("Usuário"), controle("edtSMPTUsuario"));
    f->addRow(QStringLiteral("Senha"), controle("edtSMTPSenha"));
    f->addRow(QStringLiteral("Assinatura"), controle("edtAssinatura"));
    f->addRow(QStringLiteral("Email cópia"), controle("edtEmailcopia"));
    auto* b7 = novoBotao("btn7", QStringLiteral("Testar SMTP"));
    connect(b7, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn7Click(); }); });
    f->addRow(QString(), b7);
}

// Loja Virtual
void TfrmConfiguracao_Local::buildLojaVirtual()
{
    auto* f = pagina(pgc1, QStringLiteral("Loja Virtual"));
    f->addRow(QStringLiteral("Preço padrão"), controle("cbbPreco_Padrao"));
}

// Balança
void TfrmConfiguracao_Local::buildBalanca()
{
    // Model, port and speed are lists, so just values known to `entradasListas()` can be chosen;
    // the test button asks the scale service for a weight.
    auto* f = pagina(pgc1, QStringLiteral("Balança"));
    f->addRow(QStringLiteral("Modelo"), controle("cbbBalanca_Modelo"));
    f->addRow(QStringLiteral("Porta"), controle("cbbBalanca_Porta"));
    f->addRow(QStringLiteral("Baud"), controle("cbbBalanca_Baud"));
    auto* b20 = novoBotao("btn20", QStringLiteral("Testar"));
    connect(b20, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn20Click(); }); });
    f->addRow(QString(), b20);
}

// API
void TfrmConfiguracao_Local::buildApi()
{
    // As with the certificates, the grid shows an in-memory dataset and the edits below are input
    // for a new row, read by `btn14Click`.
    auto* w = new QWidget(pgc1);
    pgc1->addTab(w, QStringLiteral("API"));
    auto* lay = new QVBoxLayout(w);
    dbgrdApi = new platform::ui::DbGrid(w);
    dbgrdApi->setObjectName(QStringLiteral("dbgrdApi"));
    m_dsApi.setDataset(&m_cdsApi);
    dbgrdApi->setDataSource(&m_dsApi);
    QList<platform::ui::DbGrid::Column> colunas;
    // "token" and "ftp_senha" are left out, because the grid would show them in clear text.
    for (const char* n : {"id", "url", "caminho", "login", "preco_padrao", "ftp_host", "ftp_usuario", "ftp_caminho",
                          "atu_pedidos", "atu_produtos", "atu_clientes"})
        colunas.append({QString::fromLatin1(n), QString::fromLatin1(n), 0});
    dbgrdApi->setColumns(colunas);
    // Accounts can be changed in the grid itself; `gravaApi` reads them from the dataset, so such
    // changes are saved with the rest.
    dbgrdApi->setReadOnly(false);
    lay->addWidget(dbgrdApi, 1);
    auto* f = new QFormLayout;
    lay->addLayout(f);
    const std::pair<const char*, const char*> edits[] = {
        {"edtApi_Url", "URL"},           {"edtApi_Token", "Token"},         {"edtApi_Login", "Login"},
        {"edtApi_preco", "Preço padrão"}, {"edtApi_ftp_host", "FTP host"},  {"edtApi_ftp_usuario", "FTP usuário"},
        {"edtApi_ftp_senha", "FTP senha"}, {"edtApi_ftp_Caminho", "FTP pasta"}};
    // `btn14Click` finds these edits again by object name, so a name changed here has to change
    // there too.
    for (const auto& [nome, rotulo] : edits) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(nome));
        // Masks the two secrets of an account. `gravaApi` protects the same two before writing
        // them.
        if (QLatin1String(nome) == QLatin1String("edtApi_Token") || QLatin1String(nome) == QLatin1String("edtApi_ftp_senha"))
            e->setEchoMode(QLineEdit::Password);
        f->addRow(QString::fromUtf8(rotulo), e);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* add = novoBotao("btn14", QStringLiteral("Adicionar"));
    auto* del = novoBotao("btn15", QStringLiteral("Deletar"));
    connect(add, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn14Click(); }); });
    connect(del, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn15Click(); }); });
    botoes->addWidget(add);
    botoes->addWidget(del);
    lay->addLayout(botoes);
}

// Caixa
void TfrmConfiguracao_Local::buildCaixa()
{
    // The page scrolls: its groups are taller than what a 768-pixel screen leaves it.
    auto* rolagem = new QScrollArea(pgc1);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // Created without a parent because the scroll area takes ownership in `setWidget`.
    auto* w = new QWidget;
    rolagem->setWidget(w);
    pgc1->addTab(rolagem, QStringLiteral("Caixa"));
    auto* lay = new QVBoxLayout(w);
    auto* pix = new QGroupBox(QStringLiteral("PIX"), w);
    auto* fp = new QFormLayout(pix);
    // The picker of this row goes through `btn19Click`, which checks the user's permission first,
    // unlike the other pickers.
    fp->addRow(QStringLiteral("PSP"), comBotao("edtPix_PSP", "btn19", &TfrmConfiguracao_Local::btn19Click));
    fp->addRow(QStringLiteral("Ambiente"), controle("cbbPix_Ambiente"));
    lay->addWidget(pix);
    auto* tef = new QGroupBox(QStringLiteral("TEF"), w);
    auto* ft = new QFormLayout(tef);
    ft->addRow(QStringLiteral("Modelo"), controle("cbbTef_Modelo"));
    ft->addRow(QStringLiteral("Autorizador"), controle("edtTef_Autorizador"));
    ft->addRow(QStringLiteral("Servidor"), controle("edtTef_Servidor"));
    ft->addRow(QStringLiteral("Porta do pin-pad"), controle("edtTef_PortaPinPad"));
    ft->addRow(QStringLiteral("Empresa"), controle("edtTef_Empresa"));
    ft->addRow(QStringLiteral("Filial"), controle("edtTef_Filial"));
    ft->addRow(QStringLiteral("Terminal"), controle("edtTef_Terminal"));
    ft->addRow(QStringLiteral("Pasta da biblioteca"), controle("edtTef_Biblioteca"));
    ft->addRow(QStringLiteral("Certificado do serviço"), controle("edtTef_Certificado"));
    ft->addRow(QStringLiteral("Ambiente"), controle("cbbTef_Ambiente"));
    ft->addRow(QStringLiteral("Parâmetros de comunicação"), controle("edtTef_ParamComunicacao"));
    // The file exchange (model tefTXT): the manager program and its folders.
    ft->addRow(QStringLiteral("Gerenciador (troca de arquivos)"), controle("cbbTef_Gerenciador"));
    ft->addRow(QStringLiteral("Pasta das requisições"), controle("edtTef_PastaRequisicao"));
    ft->addRow(QStringLiteral("Pasta das respostas"), controle("edtTef_PastaResposta"));
    ft->addRow(QStringLiteral("Transação pendente"), controle("cbbTransacaoPendente"));
    ft->addRow(QStringLiteral("Na inicialização"), controle("cbbTransacaoPendenteInicializacao"));
    ft->addRow(QString(), controle("chkConfirmarAutomaticamente"));
    auto* b13 = novoBotao("btn13", QStringLiteral("Menu"));
    connect(b13, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn13Click(); }); });
    ft->addRow(QString(), b13);
    lay->addWidget(tef);
    lay->addStretch();
}

// Python
void TfrmConfiguracao_Local::buildPython()
{
    // Plain edits that are loaded and saved by the two tables, with no handler of their own.
    auto* f = pagina(pgc1, QStringLiteral("Python"));
    f->addRow(QStringLiteral("Python DLL"), controle("edtPython_dll"));
    f->addRow(QStringLiteral("Python versão"), controle("edtPython_versao"));
    f->addRow(QStringLiteral("Python caminho"), controle("edtPython_Caminho"));
}

// Replaces the models offered while keeping the current choice if the new list still has it. If it
// does not, no model is chosen. During construction nothing is chosen yet, so the choice is left
// to `carrega`, which is why the list has to be filled before loading.
void TfrmConfiguracao_Local::setModelosNfse(const QStringList& modelos)
{
    auto* cb = qobject_cast<QComboBox*>(controle(QStringLiteral("cbbNfse_modelo_imp")));
    // Read before `clear()`, which would lose it.
    const QString atual = cb->currentIndex() >= 0 ? cb->currentText() : QString();
    cb->clear();
    cb->addItems(modelos);
    selecionaLista(cb, atual);
}

// Fills the mail SSL types from `kTiposSslEmail`. The combo ends with no choice, since adding to
// an empty one selects its first entry.
void TfrmConfiguracao_Local::FormCreate()
{
    auto* cb = qobject_cast<QComboBox*>(controle(QStringLiteral("cbbSmtpSSL_Type")));
    for (const char* tipo : kTiposSslEmail)
        cb->addItem(QString::fromLatin1(tipo));
    cb->setCurrentIndex(-1);
}

// Prepares the display alone: first tabs, today's date for a new certificate and the NFCe warning.
// It does not read the settings again, so the values in the controls stay as they are.
void TfrmConfiguracao_Local::FormShow()
{
    pgc1->setCurrentIndex(0);
    pgcDfe->setCurrentIndex(0);
    dtp1->setDate(QDate::currentDate());
    mostraAvisoNfce();
}

// Asks for the warning each time it runs, because the answer can change with the settings; it is
// called when the window shows and after a save. An empty text, or no such service, hides the
// label.
void TfrmConfiguracao_Local::mostraAvisoNfce()
{
    const QString aviso = m_servicos.aviso_nfce ? m_servicos.aviso_nfce() : QString();
    lblAvisoNfce->setText(aviso);
    lblAvisoNfce->setVisible(!aviso.isEmpty());
}

// Reads the same file that `btn1Click` writes, in the program's folder.
void TfrmConfiguracao_Local::carrega()
{
    carrega(platform::IniFile(m_programFolder + QStringLiteral("/conf.ini")));
}

// Walks the table and puts a value into each control, using the row's default where the file has
// none. What was typed and not saved is overwritten.
void TfrmConfiguracao_Local::carrega(const platform::IniFile& ini)
{
    for (const Leitura& l : kLeituras) {
        const QString nome = QString::fromLatin1(l.controle);
        const QString secao = QString::fromLatin1(l.secao);
        const QString chave = QString::fromLatin1(l.chave);
        const QString padrao = QString::fromUtf8(l.padrao);
        // The entry is sure to exist, as `criaControles` made the controls from this same table.
        // That also makes the static casts below valid: the kind in the row is the one the widget
        // was made for.
        const Controle& c = m_controles[nome];
        switch (l.tipo) {
        case Tipo::Texto: {
            QString valor = ini.readString(secao, chave, padrao);
            // The names in `protegidos()` are opened here, so the edit holds the readable value
            // behind its mask. `valorGravado` does the reverse on saving.
            if (protegidos().contains(nome)) {
                try {
                    valor = m_protector.unprotect(valor);
                } catch (const platform::crypto::CryptoError&) {
                    // sealed by another installation: unusable here, so the field starts empty
                    valor.clear();
                }
            }
            static_cast<QLineEdit*>(c.widget)->setText(valor);
            break;
        }
        case Tipo::Lista: {
            auto* combo = static_cast<QComboBox*>(c.widget);
            selecionaLista(combo, ini.readString(secao, chave, padrao));
#ifndef Q_OS_WIN
            // A library of Windows, in a file brought from there, runs on what this system has.
            static const QStringList bibliotecas {QStringLiteral("CRYPTLIB"), QStringLiteral("HTTPLIB"), QStringLiteral("SSLLIB"),
                                                  QStringLiteral("XMLSIGNLIB")};
            // A file with CRYPTLIB "cryCapicom" finds no entry here, so the index is -1 and the
            // default "cryOpenSSL" is chosen. Other lists are left without a choice, which shows
            // that the stored value is not known.
            if (combo->currentIndex() < 0 && bibliotecas.contains(chave))
                selecionaLista(combo, padrao);
#endif
            break;
        }
        case Tipo::Indice:
            // A number outside the options, such as 2 for `rgAmbiente_MDFe` with its two options,
            // leaves none of them chosen.
            setIndice(nome, ini.readInteger(secao, chave, padrao.toInt()));
            break;
        case Tipo::Flag:
            static_cast<QCheckBox*>(c.widget)->setChecked(ini.readBool(secao, chave, padrao == QLatin1String("1")));
            break;
        }
    }
}

// Gives a control's value as text whatever its kind. A list without a choice gives an empty
// string, a group its number ("-1" when nothing is chosen) and a check box "1" or "0". An unknown
// name gives an empty string and no error, so a misspelt name goes unnoticed.
QString TfrmConfiguracao_Local::texto(const QString& nome) const
{
    const auto it = m_controles.constFind(nome);
    if (it == m_controles.constEnd())
        return {};
    switch (it->tipo) {
    case Tipo::Texto:
        return static_cast<QLineEdit*>(it->widget)->text();
    case Tipo::Lista: {
        auto* cb = static_cast<QComboBox*>(it->widget);
        return cb->currentIndex() < 0 ? QString() : cb->currentText();
    }
    case Tipo::Indice:
        return QString::number(indice(nome));
    case Tipo::Flag:
        return marcado(nome) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

// For a group this is the id of the checked button, for a list the position of its entry. Both
// give -1 when nothing is chosen, the same answer as for an unknown name or another kind of
// control.
int TfrmConfiguracao_Local::indice(const QString& nome) const
{
    const auto it = m_controles.constFind(nome);
    if (it == m_controles.constEnd())
        return -1;
    if (it->grupo)
        return it->grupo->checkedId();
    if (auto* cb = qobject_cast<QComboBox*>(it->widget))
        return cb->currentIndex();
    return -1;
}

// False also for an unknown name or a control that is not a check box.
bool TfrmConfiguracao_Local::marcado(const QString& nome) const
{
    auto* chk = qobject_cast<QCheckBox*>(controle(nome));
    return chk && chk->isChecked();
}

// Chooses by the real class of the widget. A list takes just a text that it has as an entry, else
// its choice is cleared. A check box is checked by any number but 0, and a text that is no number
// unchecks it. Option groups match none of the branches; `setIndice` is for them.
void TfrmConfiguracao_Local::setTexto(const QString& nome, const QString& valor)
{
    QWidget* w = controle(nome);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(valor);
    else if (auto* cb = qobject_cast<QComboBox*>(w))
        selecionaLista(cb, valor);
    else if (auto* chk = qobject_cast<QCheckBox*>(w))
        chk->setChecked(valor.toInt() != 0);
}

// Works on option groups alone; an unknown name or another kind of control is ignored. Checking
// one button unchecks the others, because the group is exclusive.
void TfrmConfiguracao_Local::setIndice(const QString& nome, int valor)
{
    const auto it = m_controles.constFind(nome);
    if (it == m_controles.constEnd() || !it->grupo)
        return;
    if (QAbstractButton* b = it->grupo->button(valor)) {
        b->setChecked(true);
        return;
    }
    // an option the group does not have: no option chosen
    it->grupo->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, which is why exclusivity is
    // lifted around this loop. Without that, the earlier option would stay on and pass for the
    // value just read.
    for (QAbstractButton* b : it->grupo->buttons())
        b->setChecked(false);
    // Put back at once; otherwise the user could check several options together and `indice` would
    // no longer stand for one choice.
    it->grupo->setExclusive(true);
}

// The text as it goes into the file. Names in `protegidos()` are protected as a local setting, the
// others pass unchanged. The edit itself keeps its readable text, so saving again protects the
// original and not an already protected form.
QString TfrmConfiguracao_Local::valorGravado(const QString& nome) const
{
    const QString v = texto(nome);
    if (protegidos().contains(nome))
        return m_protector.protect(v, platform::crypto::SecretKind::LocalSetting);
    return v;
}

// Saves everything the window holds: the settings first, then the certificate and account lists.
// The components are configured after the files are written, and the warning comes last because it
// may depend on what has changed. `btn14Click` calls it too.
void TfrmConfiguracao_Local::btn1Click()
{
    const QString dfe = texto(QStringLiteral("edtCaminho_Dfe"));
    // Checked before the first write, so a wrong folder leaves all three files as they were. An
    // empty path is accepted; one that is missing, or names a file, stops the save.
    if (!dfe.isEmpty() && !QFileInfo(dfe).isDir()) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Caminho para salvar a NFe não existe"), false);
        return;
    }

    platform::IniFile ini(m_programFolder + QStringLiteral("/conf.ini"));
    for (const Gravacao& g : kGravacoes) {
        const QString secao = QString::fromLatin1(g.secao);
        const QString chave = QString::fromLatin1(g.chave);
        const QString nome = QString::fromLatin1(g.controle);
        // A group is stored as a number, -1 when nothing is chosen, and a check box as a boolean.
        // The default branch takes edits and lists; it is the one that goes through `valorGravado`
        // and so through the protection. The `[]` would add an empty entry for a name without a
        // control, hence the rule that `kLeituras` must know it.
        switch (m_controles[nome].tipo) {
        case Tipo::Indice:
            ini.writeInteger(secao, chave, indice(nome));
            break;
        case Tipo::Flag:
            ini.writeBool(secao, chave, marcado(nome));
            break;
        default:
            ini.writeString(secao, chave, valorGravado(nome));
            break;
        }
    }
    ini.save();

    gravaCertificados();
    gravaApi();
    // Runs after the files are written, so a component that reads them finds the new values.
    if (m_servicos.configura_componentes)
        m_servicos.configura_componentes();
    mostraAvisoNfce();
}

// Copies the rows into a plain list and writes that list as a whole. The dataset keeps its rows
// and values; protection is applied to the copy.
void TfrmConfiguracao_Local::gravaCertificados()
{
    QList<platform::CertificateEntry> linhas;
    if (m_cdsCertificados.isActive()) {
        m_cdsCertificados.checkBrowseMode();
        // The grid shows this same dataset, so walking it moves the user's row. The bookmark
        // brings the cursor back after the loop.
        const auto marca = m_cdsCertificados.bookmark();
        m_cdsCertificados.first();
        while (!m_cdsCertificados.eof()) {
            auto s = [this](const char* f) { return m_cdsCertificados.fieldByName(QString::fromLatin1(f)).asString(); };
            platform::CertificateEntry e;
            e.certificado = s("certificado");
            const QString senha = s("senha");
            // Rows may hold a password already protected or one just typed in `BitBtn1Click`. Just
            // the typed one is protected here; doing it to both would wrap the first a second
            // time, and opening it once would no longer give the password.
            e.senha = platform::crypto::SecretProtector::isProtected(senha) ? senha : m_protector.protect(senha, platform::crypto::SecretKind::LocalSetting);
            e.nome = s("nome");
            e.validade = m_cdsCertificados.fieldByName(QStringLiteral("validade")).asDate();
            e.caminho = s("caminho");
            e.url = s("url");
            linhas.append(e);
            m_cdsCertificados.next();
        }
        m_cdsCertificados.gotoBookmark(marca);
    }
    const QString arquivo = m_workFolder + QStringLiteral("/certificados.ini");
    // No certificate and no list yet: nothing to keep (the program's folder may not take a new file).
    if (linhas.isEmpty() && !QFileInfo::exists(arquivo))
        return;
    // When the file exists it is written even with no rows left, which is how the deletion of the
    // last certificate reaches the disk.
    platform::CertificateListFile::write(arquivo, linhas);
}

// Follows the same steps as `gravaCertificados`: copy the rows, bring the cursor back, write the
// whole list. A field added to the accounts has to be copied here, or it will be missing from the
// file.
void TfrmConfiguracao_Local::gravaApi()
{
    QList<platform::ApiAccount> linhas;
    if (m_cdsApi.isActive()) {
        m_cdsApi.checkBrowseMode();
        const auto marca = m_cdsApi.bookmark();
        m_cdsApi.first();
        // Protects a value unless it already is, so accounts can be saved again and again without
        // their token or FTP password being wrapped twice.
        auto protege = [this](const QString& v) {
            return platform::crypto::SecretProtector::isProtected(v) ? v : m_protector.protect(v, platform::crypto::SecretKind::LocalSetting);
        };
        while (!m_cdsApi.eof()) {
            auto s = [this](const char* f) { return m_cdsApi.fieldByName(QString::fromLatin1(f)).asString(); };
            platform::ApiAccount a;
            a.id = m_cdsApi.fieldByName(QStringLiteral("id")).asInteger();
            a.url = s("url");
            a.token = protege(s("token"));
            a.caminho = s("caminho");
            a.login = s("login");
            a.preco_padrao = s("preco_padrao");
            a.ftp_host = s("ftp_host");
            a.ftp_usuario = s("ftp_usuario");
            a.ftp_senha = protege(s("ftp_senha"));
            a.ftp_caminho = s("ftp_caminho");
            a.atu_pedidos = s("atu_pedidos");
            a.atu_produtos = s("atu_produtos");
            a.atu_clientes = s("atu_clientes");
            linhas.append(a);
            m_cdsApi.next();
        }
        m_cdsApi.gotoBookmark(marca);
    }
    const QString arquivo = m_workFolder + QStringLiteral("/api.xml");
    // With no accounts and no file, no empty file is created; an existing one is written even when
    // the list is empty.
    if (linhas.isEmpty() && !QFileInfo::exists(arquivo))
        return;
    platform::ApiListFile::write(arquivo, linhas);
}

// Closes without saving; what was changed since the last "Gravar" does not reach the files.
void TfrmConfiguracao_Local::btn2Click()
{
    close();
}

// Shows the answer of the service as it comes. Without the service the user is told that the
// function is not available.
void TfrmConfiguracao_Local::btn4Click()
{
    if (!m_servicos.verifica_sefaz)
        return indisponivel();
    // What stops the query is said in the shop's words, not as an unexpected error of this window.
    QString resposta;
    try {
        resposta = m_servicos.verifica_sefaz();
    } catch (const std::exception& e) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"),
                     QStringLiteral("Não foi possível consultar a Sefaz: ") + QString::fromUtf8(e.what()), false);
        return;
    }
    m_dialogs.showMessage(resposta);
}

// Adds a certificate to the dataset, given either by `Edit1` or by a file path, and a path needs
// its password. The row is in memory until the next "Gravar", and a refused input stays in the
// edits to be corrected.
void TfrmConfiguracao_Local::BitBtn1Click()
{
    if (!Edit1->text().isEmpty() && !edtCaminho->text().isEmpty()) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"),
                     QStringLiteral("Não pode ser selecionado o certificado e ser definido um camimho, escolha apenas "
                                    "uma alternativa"),
                     false);
        return;
    }
    if (!edtCaminho->text().isEmpty() && Edit2->text().isEmpty()) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Digite a senha do certificado"), false);
        return;
    }
    // Creates the dataset just when it is not active, so rows already there are kept.
    if (!m_cdsCertificados.isActive())
        m_cdsCertificados.createDataset();
    m_cdsCertificados.append();
    m_cdsCertificados.fieldByName(QStringLiteral("certificado")).setAsString(Edit1->text());
    // Held here as typed; `gravaCertificados` protects it on the way to the file.
    m_cdsCertificados.fieldByName(QStringLiteral("senha")).setAsString(Edit2->text());
    m_cdsCertificados.fieldByName(QStringLiteral("nome")).setAsString(Edit3->text());
    m_cdsCertificados.fieldByName(QStringLiteral("validade")).setAsDate(dtp1->date());
    m_cdsCertificados.fieldByName(QStringLiteral("caminho")).setAsString(edtCaminho->text());
    m_cdsCertificados.fieldByName(QStringLiteral("url")).setAsString(edtURL->text());
    m_cdsCertificados.post();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

// Asks first, then removes the row on which the grid stands. The file follows at the next
// "Gravar". A closed or empty dataset is left alone, since it has no row to delete.
void TfrmConfiguracao_Local::btn8Click()
{
    if (m_dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      platform::ui::DialogButtons(DialogButton::Ok) | DialogButton::Cancel) != DialogButton::Ok)
        return;
    if (m_cdsCertificados.isActive() && !m_cdsCertificados.isEmpty())
        m_cdsCertificados.del();
}

// Puts the chosen certificate's serial into `Edit1`. When the picker returns no value, the edit
// keeps its text.
void TfrmConfiguracao_Local::SpeedButton1Click()
{
    if (!m_servicos.seleciona_certificado)
        return indisponivel();
    if (const auto serie = m_servicos.seleciona_certificado())
        Edit1->setText(*serie);
}

// Chooses the certificate's file for `edtCaminho`. Without a file picker it returns silently.
void TfrmConfiguracao_Local::btn18Click()
{
    if (!m_servicos.escolhe_arquivo)
        return;
    if (const auto arquivo = m_servicos.escolhe_arquivo())
        edtCaminho->setText(*arquivo);
}

// Adds an API account from the edits and then saves the whole window, so no separate "Gravar" is
// needed. The row is posted before the save; if the folder check in `btn1Click` stops it, the
// account stays in the grid but not yet in the file.
void TfrmConfiguracao_Local::btn14Click()
{
    if (!m_cdsApi.isActive())
        m_cdsApi.createDataset();
    const int id = m_cdsApi.recordCount();
    m_cdsApi.append();
    m_cdsApi.fieldByName(QStringLiteral("id")).setAsInteger(id);
    // Pairs a dataset field with the edit that feeds it. The names must be those given in
    // `buildApi`, because the result of `findChild` is used without a test.
    const std::pair<const char*, const char*> campos[] = {
        {"url", "edtApi_Url"},           {"login", "edtApi_Login"},         {"token", "edtApi_Token"},
        {"preco_padrao", "edtApi_preco"}, {"ftp_host", "edtApi_ftp_host"},   {"ftp_usuario", "edtApi_ftp_usuario"},
        {"ftp_senha", "edtApi_ftp_senha"}, {"ftp_caminho", "edtApi_ftp_Caminho"}};
    for (const auto& [campo, nome] : campos) {
        auto* e = findChild<QLineEdit*>(QString::fromLatin1(nome));
        m_cdsApi.fieldByName(QString::fromLatin1(campo)).setAsString(e->text());
    }
    m_cdsApi.post();
    // The edits are emptied after the post, which also removes the typed token and password from
    // the page.
    for (const auto& par : campos)
        findChild<QLineEdit*>(QString::fromLatin1(par.second))->clear();
    btn1Click();
}

// Removes the current account after confirmation. Unlike adding, this does not save by itself:
// "api.xml" changes at the next "Gravar".
void TfrmConfiguracao_Local::btn15Click()
{
    if (m_dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      platform::ui::DialogButtons(DialogButton::Ok) | DialogButton::Cancel) != DialogButton::Ok)
        return;
    if (m_cdsApi.isActive() && !m_cdsApi.isEmpty())
        m_cdsApi.del();
}

// Asks for the recipient, offering `kEmailTeste`, and sends a short test mail. No message of its
// own follows a successful sending.
void TfrmConfiguracao_Local::btn7Click()
{
    const QString destinatario = m_dialogs.inputBox(QStringLiteral("Envio de teste"),
                                                    QStringLiteral("Digite o email para teste"),
                                                    QString::fromLatin1(kEmailTeste));
    if (!m_servicos.envia_email)
        return;
    try {
        m_servicos.envia_email(destinatario, QStringLiteral("teste de sevidor"), QStringLiteral("testando"));
    } catch (const std::exception& e) {
        // The class name goes first to tell kinds of failure apart: a `std::runtime_error` with
        // "timeout" shows as "runtime_error erro: timeout".
        m_dialogs.showMessage(nomeClasse(e) + QStringLiteral(" erro: ") + QString::fromUtf8(e.what()));
    }
}

// Asks the scale for one reading and shows it. A failed reading is an expected result of a test,
// so it is caught here and shown as a plain message.
void TfrmConfiguracao_Local::btn20Click()
{
    if (!m_servicos.le_peso)
        return indisponivel();
    try {
        m_dialogs.showMessage(QStringLiteral("Peso da balança: ") + m_servicos.le_peso(3000));
    } catch (const std::exception& e) {
        m_dialogs.showMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

// Opens the card service's administrative menu between an initialization, where needed, and a
// finalization.
void TfrmConfiguracao_Local::btn13Click()
{
    if (!m_servicos.administrativo_tef)
        return indisponivel();
    // Without a `tef_inicializado` function the service counts as not initialized, so the
    // initialization runs. When it is already up, it is not started twice.
    if (m_servicos.inicializa_tef && !(m_servicos.tef_inicializado && m_servicos.tef_inicializado()))
        m_servicos.inicializa_tef();
    // Its destructor finalizes the service when the menu returns and also when it throws. It is
    // declared after the initialization, so a failure there does not finalize something that never
    // started. It runs as well when the service was already up before this call.
    struct Finaliza {
        const std::function<void()>& f;
        ~Finaliza()
        {
            // Calling an empty `std::function` throws, and an exception leaving a destructor ends
            // the program, so the test is needed.
            if (f)
                f();
        }
    } finaliza{m_servicos.finaliza_tef};
    m_servicos.administrativo_tef();
}

// Needs the permission before the picker opens. A missing permission function counts as a refusal,
// so the choice stays closed when the right cannot be checked.
void TfrmConfiguracao_Local::btn19Click()
{
    if (!m_servicos.tem_permissao || !m_servicos.tem_permissao(QStringLiteral("A4000"), QStringLiteral("acesso"))) {
        m_dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    escolhe(m_servicos.escolhe_psp, QStringLiteral("edtPix_PSP"));
}

void TfrmConfiguracao_Local::indisponivel()
{
    // The work belongs to an area not in this version: said as the menu says it.
    m_dialogs.showMessage(kTelaIndisponivel.toString());
}

// The common path of the picker buttons: run the chooser, then put its result into the named
// control. No result means the user chose nothing, and the old value stays. As it goes through
// `setTexto`, the target may be a list as well as an edit.
void TfrmConfiguracao_Local::escolhe(const std::function<std::optional<QString>()>& chooser, const QString& destino)
{
    if (!chooser)
        return indisponivel();
    if (const auto valor = chooser())
        setTexto(destino, *valor);
}

// These handlers differ just in the chooser and the target control. The chosen value is on screen
// alone until "Gravar" writes it.
void TfrmConfiguracao_Local::btn10Click() { escolhe(m_servicos.escolhe_arquivo, QStringLiteral("edtLogo")); }
void TfrmConfiguracao_Local::btn9Click() { escolhe(m_servicos.escolhe_arquivo, QStringLiteral("edtLogo_Prefeitura")); }
void TfrmConfiguracao_Local::btn12Click() { escolhe(m_servicos.escolhe_arquivo, QStringLiteral("edtNfseSchemas")); }
void TfrmConfiguracao_Local::btn5Click() { escolhe(m_servicos.escolhe_impressora, QStringLiteral("edtNfeImpressora")); }
void TfrmConfiguracao_Local::btn3Click() { escolhe(m_servicos.escolhe_impressora, QStringLiteral("edtNfceImpressora")); }
void TfrmConfiguracao_Local::btn6Click() { escolhe(m_servicos.escolhe_impressora, QStringLiteral("edtNfseImpressora")); }
void TfrmConfiguracao_Local::btn16Click()
{
    escolhe(m_servicos.escolhe_impressora, QStringLiteral("edtImpressora_Pedido"));
}
void TfrmConfiguracao_Local::btn17Click() { escolhe(m_servicos.escolhe_banco, QStringLiteral("edtBanco_Padrao")); }

// Gathers what the component setup needs from the controls as they are now, so it includes changes
// not saved yet. `edtCSC` and the mail password come out readable, because the edits hold the
// opened values; the result should not be written out or logged as it is.
ValoresComponentes valoresComponentes(const TfrmConfiguracao_Local& configuracao)
{
    // A name that does not exist gives an empty string here, so a typing error would show up just
    // as a missing setting.
    const auto t = [&](const char* nome) { return configuracao.texto(QString::fromLatin1(nome)); };
    ValoresComponentes v;
    v.edtCaminho_Dfe = t("edtCaminho_Dfe");
    v.cbbSSLLib = t("cbbSSLLib");
    v.cbbCryptLib = t("cbbCryptLib");
    v.cbbHttpLib = t("cbbHttpLib");
    v.cbbXmlSignLib = t("cbbXmlSignLib");
    v.cbbSSLType = t("cbbSSLType");
    // The groups go as option numbers, 0 for "Produção" and 1 for "Homologação", and -1 when none
    // is chosen.
    v.rgAmbiente_NFE = configuracao.indice(QStringLiteral("rgAmbiente_NFE"));
    v.rgAmbiente_nfce = configuracao.indice(QStringLiteral("rgAmbiente_nfce"));
    v.edtCSC = t("edtCSC");
    v.edtID = t("edtID");
    v.edtLogo = t("edtLogo");
    v.edtNfceImpressora = t("edtNfceImpressora");
    v.edtNfe_Margem_sup = t("edtNfe_Margem_sup");
    v.edtNfe_Margem_inf = t("edtNfe_Margem_inf");
    v.edtNfe_Margem_esq = t("edtNfe_Margem_esq");
    v.edtNfe_Margem_dir = t("edtNfe_Margem_dir");
    v.edtNfceMargemEsquerda = t("edtNfceMargemEsquerda");
    v.edtNfceMargemDireita = t("edtNfceMargemDireita");
    v.edtnfcemargemsup = t("edtnfcemargemsup");
    v.edtnfcemargeminf = t("edtnfcemargeminf");
    // The values are matched by position, and SSL comes before TLS here although the page shows
    // TLS first. Since all of them are texts, the compiler would not notice two that were swapped.
    v.email = ValoresEmail {t("edtSMPTHost"), t("edtSMPTPorta"), t("edtSMPTUsuario"), t("edtSMTPSenha"),
                            t("edtEmail"), t("cbbsmtpSSL"), t("cbbsmtpTLS"), t("cbbSmtpSSL_Type")};
    // Passed as a position in the list: "Nenhuma" 0, "Filizola" 1, "Toledo" 2, and -1 without a
    // choice. Port and speed go as their texts.
    v.cbbBalanca_Modelo = configuracao.indice(QStringLiteral("cbbBalanca_Modelo"));
    v.cbbBalanca_Porta = t("cbbBalanca_Porta");
    v.cbbBalanca_Baud = t("cbbBalanca_Baud");
    return v;
}

} // namespace kiv::shell
