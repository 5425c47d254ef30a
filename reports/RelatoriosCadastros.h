// The register reports: the family of simple lists (representatives, suppliers, sellers, carriers,
// services, technicians), customers, birthdays, products and the products with CST 00.
#pragma once

#include "reports/RelatoriosPedidos.h"

#include <QList>

namespace kiv::reports {

// One member of the family of simple lists.
struct Cadastro {
    QString classe;       // "TfrmRel_Representantes"
    QString legenda;      // window caption
    QString codigo;       // program code
    bool direitoAoRodar;  // the right is checked by the run button, not when shown
    QString tabela;
    QString titulo;       // before the order item
    QStringList ordens;   // the order list's items
    QString modeloSintetico, modeloCompleto;   // built-in layouts; no complete one: one kind only
    bool cidadeUf, tipoPessoa;
};
[[nodiscard]] const QList<Cadastro>& cadastros();
[[nodiscard]] const Cadastro* cadastro(const QString& classe);

struct FiltroCadastro {
    QString tipo = QStringLiteral("SINTETICO");   // any other: "COMPLETO"
    bool porData = false;
    QDate inicio, fim;
    QString cidade, uf;
    QString ativo = QStringLiteral("TODOS");
    QString tipoPessoa = QStringLiteral("TODOS");
    QString ordem;
    QString fantasia;
};
[[nodiscard]] Relatorio relatorioCadastro(platform::db::Connection& conn, const Cadastro& c, const FiltroCadastro& f);

// --- customers ---
struct FiltroClientes {
    QString tipo = QStringLiteral("SINTETICO");   // "COMPLETO", "FICHA"
    int vendedor = -1, representante = -1, segmento = -1, cliente = -1;
    QString ativo = QStringLiteral("TODOS");
    QString ordem = QStringLiteral("CLIENTE");    // "VENDEDOR", "REPRESENTANTE"
    QString cidade, uf;
    QString tipoCliente = QStringLiteral("TODOS");
    enum class Limite { Todos, Com, Sem } limite = Limite::Todos;
    bool porData = false;
    QDate inicio, fim;
    QString fantasia;
};
// Kind "FICHA" without a customer: ReportError "Campo Cliente não pode estar em branco".
[[nodiscard]] Relatorio relatorioClientes(platform::db::Connection& conn, const FiltroClientes& f);

// --- birthdays of the customers' contacts ---
struct FiltroAniversariantes {
    QString cidade;
    QDate inicio, fim;   // only day and month count; the span may cross a month or the year's end
    QString ordem = QStringLiteral("DATA_NASCIMENTO");   // "NOME", "CIDADE", "BAIRRO"
    QString fantasia;
};
[[nodiscard]] Relatorio relatorioAniversariantes(platform::db::Connection& conn, const FiltroAniversariantes& f);

// --- products ---
struct FiltroProdutos {
    QString tipo = QStringLiteral("SINTETICO");   // "COMPLETO", "COM DESCONTO", "DO SITE"
    int grupo1 = -1, grupo2 = -1, grupo3 = -1, marca = -1, fornecedor = -1;
    QString localEstoque = QStringLiteral("TODOS");
    QString site = QStringLiteral("TODOS");
    QString producaoPropria = QStringLiteral("TODOS");  // "SIM": stock rows of kind "PRODUÇÃO PRÓPRIA"; "NAO": the others
    QString origem = QStringLiteral("TODOS");
    QString ordem = QStringLiteral("DESCRICAO");   // "MARCA", "LOCAL_ESTOQUE"
    QString fantasia;
};
[[nodiscard]] Relatorio relatorioProdutos(platform::db::Connection& conn, const FiltroProdutos& f);

// --- products with CST 00 in stock ---
[[nodiscard]] Relatorio relatorioProdutosCst00(platform::db::Connection& conn, const QString& fantasia);

} // namespace kiv::reports
