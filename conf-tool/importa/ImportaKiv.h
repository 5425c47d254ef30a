// The import of the old system's dBase tables: the routines the import window offers, the order in which
// a run takes them, and the run itself. Each routine is one transaction (a failure leaves nothing of it)
// and recognises what an earlier run brought over by the old code kept in `cod_ant` (or by the row's own
// key where the old table has no code), so a second run adds nothing twice.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <span>
#include <stdexcept>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool::importa {

enum class Rotina {
    Empresa, ClassificacaoFiscal, IcmInterno, IcmExterno, MovimentoEstoque, MensagemNF, MensagemFechamento,
    MensagemServicos, Segmento, Condicao, Localizacao, TiposTitulo, PlanoDespesas, Operacoes, Modalidade,
    Despesas, Banco, Vendedores, Transportadoras, Fornecedores, Clientes, Cartao, Produtos, CodBarras,
    Servicos, EstoqueMovimentacao, StatusOS, MensagemGarantiaOS, CodigoTributacaoMunicipal,
    ItemListaServicos, GruposServicos, Tecnicos, Pedidos1, Pedidos2, TudoOS, OS, OSServicos, ContasReceber,
    ContasPagar, Cheques, Vales, Caixa,
};

// One check box of the window.
struct CaixaImportacao {
    Rotina rotina;
    QStringView legenda;      // the check box's caption
    QStringView aba;          // the tab it stands on
    QStringView progresso;    // shown before the routine runs; empty for none
    bool desabilitada = false;
};

// Every check box, in the order a run takes them: what a routine looks up by its old code comes before it
// (companies and tables, registers, products, orders, service orders, titles, and the cash register last).
[[nodiscard]] std::span<const CaixaImportacao> caixasImportacao();
[[nodiscard]] const CaixaImportacao& caixa(Rotina rotina);

// What the window's fields say.
struct OpcoesImportacao {
    QString pasta;                         // the folder of the dBase files
    QString empresa = QStringLiteral("01");  // the old company code ("fempre")
    QString fcodfaPara;                    // "CODIGO_ORIGINAL", "CODIGO_FABRICA", "CODIGO_REDUZIDO", "CODIGO_PRODUTO"
    QString modalPedidos = QStringLiteral("NENHUM"); // "NENHUM", "PRAZO", "MODALIDADE"
    QString dataInicial;                   // orders from (yyyy-mm-dd as typed); empty for all
    QString dataFinal;
};

// Where a run reports: the log memo, the progress panel, and the row errors each routine shows in one box
// after its transaction has ended (no box ever waits inside a transaction).
struct SaidaImportacao {
    std::function<void(const QString&)> log = [](const QString&) {};
    std::function<void(const QString&)> progresso = [](const QString&) {};
    std::function<void(const QString& titulo, const QStringList& erros)> erros = [](const QString&, const QStringList&) {};
};

// A failure that ends the run: the routine it stopped in left nothing; the routines before it stay.
class ErroImportacao : public std::runtime_error {
public:
    ErroImportacao(const QString& rotina, const QString& mensagem);
    [[nodiscard]] QString rotina() const { return m_rotina; }
    [[nodiscard]] QString mensagem() const { return m_mensagem; }

private:
    QString m_rotina;
    QString m_mensagem;
};

class Importacao {
public:
    Importacao(platform::db::Connection& conexao, OpcoesImportacao opcoes, SaidaImportacao saida = {});

    // The checked routines in the run's order; the first failure raises ErroImportacao.
    void executa(const QSet<Rotina>& marcadas);
    // One routine in its own transaction.
    void executa(Rotina rotina);

    // The one-off repairs of the tab "Outros", each in its own transaction.
    void ajusteRto();
    void ajusteRto2();
    void ajusteNcm();
    void ajusteCaixa();

    // The legacy product rows whose code begins with "AMOR", for the window's grid ("Ajuste MV").
    [[nodiscard]] QList<QStringList> produtosAmor(QStringList& colunas) const;

    // Test hook: called after every row a routine has written; a throw there fails the routine.
    std::function<void(Rotina, int linha)> aposLinha;

private:
    void roda(Rotina rotina);
    platform::db::Connection& m_conn;
    OpcoesImportacao m_opcoes;
    SaidaImportacao m_saida;
};

// The company's "Auto Numera" switch that the product import reads, as the window shows and changes it.
[[nodiscard]] QString autoNumera(platform::db::Connection& conexao);
void gravaAutoNumera(platform::db::Connection& conexao, const QString& valor);

// The sentence asked before the customers are imported.
inline constexpr QStringView kPerguntaClientes =
    u"Esta importação depende das seguintes tabelas: condição pagamento, localização, operaçao representante, vendedor";

} // namespace kiv::conf_tool::importa
