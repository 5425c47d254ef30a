// Settling open receivable titles of one customer: the working lists and totals of the settlement
// window and the posting, in one object that owns them and the posting's transaction.
#pragma once

#include "finance/liquidacao/LancamentosCaixa.h"

#include "platform/db/SaveMark.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::liquidacao {

using platform::Decimal;
using platform::db::Connection;

inline constexpr const char* kProgramaReceber = "F0100";

struct TituloLiquidacao {
    int id = 0;
    QString versao;           // the row's version when the window read it
    bool liquida = false;
    QString titulo;
    QDate vencimento;
    Decimal valor;
    Decimal multa;
    Decimal juros;
};

struct PagamentoLiquidacao {
    int idModalidade = 0;
    QString modalidade;       // as the picker shows it
    Decimal valor;
    int vale = 0;             // voucher number of a voucher payment
    QString codigoSeguranca;
};

struct ModalidadeLiquidacao {
    int codigo = 0;
    QString descricao;
    QString tipo;      // tipo_modalidade: "VALE", "CREDITO" or another kind
    bool cheque = false;
    bool caixa = false;
    QString operacao;
};

struct CaixaAberto {
    int numCaixa = 0;
    QString nome;
};

// What the window shows of the opening; `carregado` false leaves the window empty.
struct AberturaLiquidacao {
    QStringList alertas;
    bool carregado = false;
};

// The cheque dialog's inputs. The dialog is answered before the posting's transaction opens; it
// hands back the write of the cheque as a title of its own, run inside that transaction (an empty
// one: the dialog was closed without a cheque).
struct ChequeLiquidacao {
    int idCliente = 0;
    Decimal valor;
    int localizacao = 0;      // "CARTEIRA"
    int tipoTitulo = 0;       // "CHEQUE PRE DATADO"
    int operacaoCobranca = 0; // "CARTEIRA"
};

using GravaChequeLiquidacao = std::function<void(Connection& conn)>;

// The questions and dialogs of the posting, every one answered before its transaction opens.
struct InteracaoLiquidacao {
    std::function<void(const QString& texto)> alerta;
    std::function<bool(const QString& pergunta)> confirma;
    std::function<GravaChequeLiquidacao(const ChequeLiquidacao& cheque)> cheque;
    std::function<QDate()> dataVencimento;   // TfrmData_Vencimento
};

// The window's fields at the moment "Liquidar" is pressed.
struct CamposLiquidacao {
    Decimal multa, juros, despesa, desconto;
    Decimal liquido;          // "Total Liquido"
    Decimal recebido;         // "Total Recebido"
    QString dataPagamento;    // the payment date's text, "dd/MM/yyyy"
    bool peloVencimento = true;
    int numCaixa = 0;         // 0: none chosen
    int linhaAtual = 0;       // the titles grid's current row
};

struct ResultadoLiquidacao {
    bool liquidado = false;
    QString erro;             // shown in the alert box ("Alerta"); empty for a silent stop
    QList<int> liquidados;    // the titles settled
    int idSaldo = 0;          // the balance title, when one was made
    Decimal credito;          // the surplus credited
};

class LiquidacaoReceber {
public:
    // `temPermissao`: the logged user's right (program code, column), as the program reads it; `caixa`:
    // the cash register's rows, where a settlement into a register is recorded.
    LiquidacaoReceber(Connection& conn, int idUsuario, std::function<bool(const QString&, const QString&)> temPermissao,
                      LancamentosCaixa& caixa);

    // Opening: the caller's titles in its order, for one customer.
    AberturaLiquidacao abre(const QList<int>& titulos, int idCliente);

    [[nodiscard]] const QList<TituloLiquidacao>& titulos() const { return m_titulos; }
    [[nodiscard]] const QList<PagamentoLiquidacao>& pagamentos() const { return m_pagamentos; }
    [[nodiscard]] const QList<ModalidadeLiquidacao>& modalidades() const { return m_modalidades; }
    [[nodiscard]] const QList<CaixaAberto>& caixas() const { return m_caixas; }
    [[nodiscard]] int idCliente() const { return m_idCliente; }
    [[nodiscard]] Decimal creditoAberto() const { return m_credito; }
    [[nodiscard]] bool geraCaixa() const { return m_geraCaixa; }
    [[nodiscard]] QDate dataServidor() const { return m_hoje; }
    [[nodiscard]] Decimal totalTitulos() const { return m_totalTitulos; }
    [[nodiscard]] Decimal totalMulta() const { return m_totalMulta; }
    [[nodiscard]] Decimal totalJuros() const { return m_totalJuros; }
    // Titles + fine + interest (display refresh A).
    [[nodiscard]] Decimal liquidoA() const { return m_totalTitulos + m_totalMulta + m_totalJuros; }

    // "Calcular" up to the reference date; "Zerar".
    void calcula(const QDate& referencia);
    void zera();
    // The space bar on a title; "Marcar/ Desmarcar todos" (it also removes every payment).
    void alterna(int linha);
    void inverteTodos();
    // Leaving the grid: fine and interest totals rebuilt from the marked titles.
    void recalculaMarcados();
    // Reloads the charges of the financial-charges register.
    void releDespesas();

    // "Adicionar" before the voucher dialog: the refusal, or empty.
    [[nodiscard]] QString confereAdicao(int idModalidade, const Decimal& valor) const;
    [[nodiscard]] std::optional<ModalidadeLiquidacao> modalidade(int codigo) const;
    void adiciona(const PagamentoLiquidacao& p);
    void remove(int linha);
    void limpaPagamentos() { m_pagamentos.clear(); }

    // The checks of "Liquidar", each an alert; empty when the posting may start.
    [[nodiscard]] QString confere(const CamposLiquidacao& c) const;
    // The whole posting in one transaction; a second call after a completed one posts nothing.
    ResultadoLiquidacao liquida(const CamposLiquidacao& c, const InteracaoLiquidacao& ui);
    [[nodiscard]] bool concluida() const { return m_concluida; }

private:
    // What the dialogs answered before the transaction, and what the posting tells after it.
    struct Preparo {
        QList<GravaChequeLiquidacao> cheques;   // in the order of the cheque payments
        QString tituloSaldo;
        QDate vencimentoSaldo;
        QString avisoCredito;
    };
    void posta(const CamposLiquidacao& c, Preparo& preparo, ResultadoLiquidacao& r);
    // What the posting made, as its mark keeps it and as it is read back.
    [[nodiscard]] static QString resultadoTexto(const ResultadoLiquidacao& r, const Preparo& preparo);
    static void leResultado(const QString& texto, ResultadoLiquidacao& r, Preparo& preparo);

    Connection& m_conn;
    int m_idUsuario = 0;
    std::function<bool(const QString&, const QString&)> m_temPermissao;
    LancamentosCaixa& m_caixa;
    int m_idCliente = 0;
    bool m_geraCaixa = false;
    int m_tolerancia = 0;
    QDate m_hoje;
    Decimal m_multaPerc, m_jurosPerc;
    Decimal m_credito;
    Decimal m_totalTitulos, m_totalMulta, m_totalJuros;
    QList<TituloLiquidacao> m_titulos;
    QList<PagamentoLiquidacao> m_pagamentos;
    QList<ModalidadeLiquidacao> m_modalidades;
    QList<CaixaAberto> m_caixas;
    bool m_concluida = false;
    platform::db::SaveMark m_marca;   // the settlement's, across its "Liquidar" presses
};

// Amount fields in the shop's format (a sign kept, so a negative is refused by name, not dropped);
// nullopt for a text that is no number.
[[nodiscard]] std::optional<Decimal> valorCampo(const QString& texto);

// The charge fields as typed: multa, juros, despesa and desconto read into `c`, or the message
// naming the first field that is no amount or out of bounds (the discount at most titles + charges).
struct TextosLiquidacao {
    QString multa, juros, despesa, desconto;
};
[[nodiscard]] QString leEncargos(const TextosLiquidacao& t, const Decimal& totalTitulos, CamposLiquidacao& c);

} // namespace kiv::finance::liquidacao
