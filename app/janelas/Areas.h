// What the areas' wiring files share: the run's invoicing state, the steps of registration in the
// order the program takes them, and the small routines every area opens its look-ups and dialogs with.
#pragma once

#include "app/JanelasPrograma.h"
#include "finance/receber/TDMFinanceiro.h"
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/mdfe/damdfe/TZUDaMDFeDAMDFEFR.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"
#include "invoicing/ConfiguracaoFaturamento.h"
#include "invoicing/transmissao/BoletosFinanceiro.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/report/PreparedReport.h"
#include "sales/BoletosFinanceiro.h"
#include "sales/caixa/GravadorCaixa.h"
#include "sales/caixa/PagamentoTef.h"
#include "sales/caixa/ServicosCaixa.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/screens/AcessoAdministrador.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::programa {

using shell::ui::MenuJanelas;
using Fabrica = MenuJanelas::Fabrica;

// The invoicing data module, shared by the order counter and the transmission windows; made on first use,
// over the program's configured components.
struct FaturamentoDoPrograma {
    std::unique_ptr<shell::ComponentesPrograma> proprios;
    std::unique_ptr<invoicing::transmissao::ui::TDMFaturamento> dm;
    std::unique_ptr<invoicing::AvisosFaturamento> avisos;
    // The finance data module with the boleto component, and its boleto services for the counter and
    // the invoicing.
    std::unique_ptr<finance::receber::TDMFinanceiro> financeiro;
    std::unique_ptr<sales::EmissorBoletosFinanceiro> emissorBoletos;
    std::unique_ptr<invoicing::transmissao::BoletosNotaFinanceiro> boletosNota;
    // The boleto component's mail (the boleto e-mail of a title).
    std::unique_ptr<fiscal::TZUDaMail> mailBoletos;
    // The point of sale's TEF routines over the module's TEF component.
    std::shared_ptr<sales::caixa::ServicosTef> tef;
    // The transmission windows' services, once they are registered.
    std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()> transmissao;
    // The MDF-e component, configured on first use, and its DAMDFE printer (which outlives it).
    std::unique_ptr<fiscal::mdfe::TZUDaMDFeDAMDFEFR> damdfe;
    std::unique_ptr<fiscal::mdfe::TZUDaMDFe> mdfe;
    // The local settings were applied to the program's NFS-e component.
    bool nfseLocal = false;
    // The older generation's NFS-e component, for a municipal provider's stored notes, configured on first use,
    // and its DANFSe printer (which outlives it).
    std::unique_ptr<fiscal::nfselegado::TZUDaNFSeDANFSeFR> danfseLegado;
    std::unique_ptr<fiscal::nfselegado::TZUDaNFSe> nfseLegado;
};

// What each area's registration reads, and what an earlier area leaves for a later one.
struct RegistroAreas {
    std::function<shell::ui::CadastroContext()> cadastro;
    std::function<void(const QString&, Fabrica)> registra;
    std::shared_ptr<FaturamentoDoPrograma> faturamento;
    // Left by the transmission windows: the cash desk's NFC-e road and the invoicing tools send through them.
    std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()> transmissao;
    // Left by the cash register windows for the point of sale.
    std::function<sales::caixa::ServicosCaixa()> caixa;
};

// Each area's windows, one routine a step, in the area's file under app/janelas/.
using Area = void (*)(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);
void registraSistema(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);          // Sistema.cpp
void registraCadastros(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);        // Cadastros.cpp
void registraServicos(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);         // Servicos.cpp
void registraEstoque(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);          // Estoque.cpp
void registraVendas(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);           // Vendas.cpp
void registraLoja(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);             // Vendas.cpp
void registraTransmissao(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);      // Faturamento.cpp
void registraTelasFaturamento(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas); // Faturamento.cpp
void registraCaixa(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);            // Caixa.cpp
void registraPontoDeVenda(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);     // Caixa.cpp
void registraMdfe(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);             // Mdfe.cpp
void registraNfse(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);             // Nfse.cpp
void registraContasPagar(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);      // Financeiro.cpp
void registraContasReceber(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);    // Financeiro.cpp
void registraRelatorios(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);       // Relatorios.cpp
void registraCompras(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas);          // Compras.cpp

// The invoicing state's modules, made on first use.
shell::ComponentesPrograma& componentesDoPrograma(FaturamentoDoPrograma& estado, const ContextoJanelas& c);
finance::receber::TDMFinanceiro& dmFinanceiro(FaturamentoDoPrograma& estado, const ContextoJanelas& c);
invoicing::transmissao::ui::TDMFaturamento& dmFaturamento(FaturamentoDoPrograma& estado, const ContextoJanelas& c,
                                                          MenuJanelas& janelas);
// The invoicing settings of "conf.ini".
invoicing::ConfiguracaoFaturamento configuracaoFaturamento(const invoicing::transmissao::ui::TDMFaturamento& dm,
                                                           const QString& pastaPrograma);
// The point of sale's TEF routines, one set for the run.
std::shared_ptr<sales::caixa::ServicosTef> servicosTef(FaturamentoDoPrograma& estado, const ContextoJanelas& c,
                                                       MenuJanelas& janelas);

// The local list's certificate, as the NF-e component has it, on another document component.
template <class Configuracoes, class Certificado>
void aplicaCertificado(Configuracoes& cfg, const Certificado& cert)
{
    cfg.Certificados().setURLPFX(cert.url);
    cfg.Certificados().setArquivoPFX(cert.caminho);
    cfg.Certificados().setSenha(platform::encodeLocalText(cert.senha));
    cfg.Certificados().setNumeroSerie(cert.certificado);
}

// The cash register's rows, which the settlement, the boleto returns, the telephone register, the counter's
// invoice and the NFC-e screen record through it.
sales::caixa::GravadorCaixa& gravadorCaixa();

// The user logged in, from the login row; empty when nobody is.
struct UsuarioLogado {
    int id = 0;
    QString nome;
    QString atudemcaixa;
};
[[nodiscard]] UsuarioLogado usuarioLogado(const shell::Tdmgeral& dm);

// A setting of the program folder's "conf.ini", trimmed.
[[nodiscard]] QString leConf(const ContextoJanelas& c, QStringView secao, QStringView chave);

// The registers' context over the program's modules, its windows reached through the registry.
[[nodiscard]] shell::ui::CadastroContext contextoCadastro(const ContextoJanelas& c, MenuJanelas& janelas);
// The administrator's access: the right, or the root password.
[[nodiscard]] shell::AcessoAdministrador acessoAdministrador(const ContextoJanelas& c);
// The supervisor's release of a right the user lacks, with the program's alert.
[[nodiscard]] bool liberacao(const ContextoJanelas& c, const QString& programa, const QString& coluna, const QString& motivo);
// The right `coluna` of program `codigo`; none when the program gave no rights check.
[[nodiscard]] bool temDireito(const ContextoJanelas& c, const QString& codigo, const QString& coluna);

// The main window's busy overlay on or off; nothing when it does not exist yet.
void ocupado(const ContextoJanelas& c, bool ligado);
// Ok/Cancel and a line of text through the program's dialogs.
[[nodiscard]] bool confirmaOkCancela(const ContextoJanelas& c, const QString& titulo, const QString& pergunta);
[[nodiscard]] std::optional<QString> pedeTexto(const ContextoJanelas& c, const QString& titulo, const QString& rotulo);
// The help site's page; nothing when the setting is no web address (it must not open a local program).
[[nodiscard]] std::optional<QUrl> enderecoAjuda(const ContextoJanelas& c, const QString& pagina);

// A report document in the program's preview, over the active window.
void previsualiza(platform::report::ReportDocument& doc);
// Text lines in the text-report window.
void mostraTexto(MenuJanelas& janelas, const QStringList& linhas);
// A register opened modally, on the row of `codigo` when it is given.
void abreCadastro(MenuJanelas& janelas, const QString& classe, const QVariant& codigo);

// The look-ups: what was chosen, or nothing.
[[nodiscard]] std::optional<int> escolhePedido(MenuJanelas& janelas);
[[nodiscard]] std::optional<int> escolheCliente(MenuJanelas& janelas);
[[nodiscard]] std::optional<int> escolheFornecedor(MenuJanelas& janelas);
[[nodiscard]] std::optional<QString> escolheBanco(MenuJanelas& janelas);
// The customer's contacts `sql` selects (bound to :id_cliente) in the picker: the e-mail chosen.
[[nodiscard]] std::optional<QString> escolheContato(MenuJanelas& janelas, shell::Tdmgeral& dm, const QString& sql,
                                                    int idCliente);
// The customer's or supplier's contacts in their window, so the operator can register one.
void mostraContatosCliente(MenuJanelas& janelas, shell::Tdmgeral& dm, int idCliente);
void mostraContatosFornecedor(MenuJanelas& janelas, shell::Tdmgeral& dm, int idFornecedor);

} // namespace kiv::programa
