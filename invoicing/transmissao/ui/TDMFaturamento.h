// The invoicing data module: the program's NF-e component and its two printers, the outgoing-invoice and cash
// queries, the local settings the transmissions read, and the hooks of the TEF operator events.
#pragma once

#include "invoicing/transmissao/EmissorDFe.h"
#include "invoicing/transmissao/FinalizaNFe.h"
#include "invoicing/transmissao/TransmissaoNFCe.h"
#include "invoicing/transmissao/TransmissaoNFe.h"
#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/ReportDocument.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/ui/PerguntasTEF.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLabel;

namespace kiv::shell {
struct ComponentesPrograma;
struct ConfiguracaoEmail;
}
namespace kiv::fiscal {
class TZUDaMail;
}
namespace kiv::fiscal::nfe {
class TZUDaNFeDANFEFR;
class TZUDaNFeDANFCEFR;
}

namespace kiv::invoicing::transmissao::ui {

// The field kind of the entry window for a TEF field question (the TEF windows' own routine).
using payments::tef::ui::tipoCampoTEF;

// The program's mail for a fiscal or boleto component: the e-mail settings as they are when a message goes,
// sent in the company's trade name.
[[nodiscard]] std::unique_ptr<fiscal::TZUDaMail> mailDoPrograma(platform::db::Connection& conn,
                                                                const shell::ConfiguracaoEmail& email);

class TDMFaturamento {
public:
    // `componentes` is the program's configured set (the component, its printers, the mail settings);
    // `confIni` the local settings file. Both outlive the module.
    TDMFaturamento(platform::db::Connection& conn, shell::ComponentesPrograma& componentes, QString confIni);
    ~TDMFaturamento();
    TDMFaturamento(const TDMFaturamento&) = delete;
    TDMFaturamento& operator=(const TDMFaturamento&) = delete;

    platform::db::Connection& conexao() { return m_conn; }
    fiscal::nfe::TZUDaNFe& ZUDaNFe1;
    fiscal::nfe::TZUDaNFeDANFEFR& ZUDaNFeDANFEFR1;
    fiscal::nfe::TZUDaNFeDANFCEFR& ZUDaNFeDANFCEFR1;
    EmissorDFe emissor;

    platform::db::Query qryNF_Saida;
    platform::db::Query qryNF_Saida_Itens;
    platform::db::Query qryNF_Saida_Devolucao;
    platform::db::Query qryNF_Saida_Envios;
    platform::db::Query qryNF_Saida_Pedidos;
    platform::db::Query qryNF_Saida_Modalidades;
    platform::db::Query qryNF_Saida_Faturas;
    platform::db::Query qryCaixa;
    platform::db::Query qryCaixa_abertura;
    platform::db::Query qryCaixa_Modalidades;

    // The component's log lines, to the daily "zudanfe" file when the LOG setting is "SIM".
    void ZUDaNFe1GerarLog(const QString& linha, bool& tratado);

    // The local settings as each transmission reads them, at the time of the call.
    [[nodiscard]] ConfiguracaoNFCe configuracaoNFCe() const;
    [[nodiscard]] ConfiguracaoNFe configuracaoNFe() const;
    [[nodiscard]] ConfiguracaoFinaliza configuracaoFinaliza() const;
    [[nodiscard]] QString leConfiguracao(const QString& secao, const QString& chave) const;

    // The cash desk's papers and the cancellation letter, filled and handed to the program's output (preview or
    // printer). imprime_lancamento_caixa hands its lines to the text-report preview.
    void imprime_lancamento_caixa(int idCaixa, const QString& nomeUsuario);
    void imprime_comprovante_venda(int numPedido, const platform::Decimal& taxaServico = {}, bool pdvAberto = false);
    void imprime_nota_promissoria(int numPedido);
    void imprime_comprovante_cartao(int numPedido, const QString& conexao);
    void imprime_cancelamento_nf(int idNfSaidaEnvio);
    std::function<void(platform::report::ReportDocument& relatorio, bool previa, const QString& impressora)>
        saidaRelatorio;
    std::function<void(const QStringList& linhas)> visualizaTexto;

    // The TEF component and its six operator events, answered with the program's own windows.
    payments::tef::TZUDaTEFAPI ZUDaTEFAPI1;
    struct JanelasTEF {
        // A new operator window of the program's registry ("TFormExibeMensagem", "TFormObtemCampo",
        // "TfrmMenutef"), freed after its use.
        std::function<std::unique_ptr<QDialog>(const QString& classe)> nova;
        // A Yes/No question; true for Yes.
        std::function<bool(const QString& pergunta)> confirma;
        // The status labels of the cash windows that are showing.
        std::function<QList<QLabel*>()> rotulosCaixa;
    };
    JanelasTEF janelasTEF;

    void ZUDaTEFAPI1QuandoDetectarTransacaoPendente(payments::tef::TZUDaTEFResp& resposta, const QString& msgErro);
    void ZUDaTEFAPI1QuandoEsperarOperacao(payments::tef::TZUDaTEFAPIOperacaoAPI operacao, bool& cancelar);
    void ZUDaTEFAPI1QuandoExibirMensagem(const QString& mensagem, payments::tef::TZUDaTEFAPITela terminal, int milissegundos);
    void ZUDaTEFAPI1QuandoFinalizarOperacao(payments::tef::TZUDaTEFResp& resposta);
    void ZUDaTEFAPI1QuandoPerguntarCampo(const payments::tef::TZUDaTEFAPIDefinicaoCampo& definicao, QString& resposta,
                                         bool& validado, bool& cancelado);
    void ZUDaTEFAPI1QuandoPerguntarMenu(const QString& titulo, const QStringList& opcoes, int& itemSelecionado);

private:
    platform::db::Connection& m_conn;
    shell::ComponentesPrograma& m_componentes;
    QString m_confIni;
    // The component's mail, over the program's e-mail settings (see the constructor).
    std::unique_ptr<fiscal::TZUDaMail> m_mail;
    // Held while the module lives; the component's log handler checks it.
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
};

} // namespace kiv::invoicing::transmissao::ui
