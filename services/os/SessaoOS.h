// The service order being shown or edited: its row, its service lines with their work events, the
// parts and consumables of its two linked sales orders, its totals and state. The order screen and
// its dialogs (closing, events, printing, import, search) all work on one of these, so the rules run
// without a screen. Nothing reaches the database until a save, a deletion or a recovery, each one
// transaction with the order's row locked.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::shell {
class TDMSeparado;
}

namespace kiv::services::os {

using platform::Decimal;
using platform::db::Connection;

inline constexpr const char* kProgramaOs = "O0100";

// Statuses the program names by number.
inline constexpr int kStatusNovo = 17;
inline constexpr int kStatusAgAprovacao = 18;
inline constexpr int kStatusAgRetirada = 22;
inline constexpr int kStatusEntregue = 25;
inline constexpr int kStatusReaberta = 26;

inline const QString kAcessoNegado = QStringLiteral("Acesso negado para seu usuário!");

// A refusal: what the user is shown, and the box the window focuses (one of the names below, or empty).
struct Recusa {
    QString titulo;
    QString mensagem;
    QString campo;   // "cliente", "placa", "data_os", "previsao_entrega", "vendedor", "condicao",
                     // "modalidade", "desconto", "numero_controle", "servicos", "pecas", "consumo"
    bool operator==(const Recusa&) const = default;
};
// Empty: done. A refusal with an empty message: the user answered No (nothing to show).
using Resultado = std::optional<Recusa>;

// A warning that lets the work go on (the 30-day plate warning).
struct Aviso {
    QString titulo;
    QString mensagem;
};

enum class Estado { Consulta, Novo, Modificando };

// The `os` row, with the vehicle's plate and the customer's name it is listed with.
struct RegistroOs {
    int id_os = 0;
    int id_cliente = 0;
    int id_veiculo = 0;
    QString ocorrencia;
    QString laudo_tecnico;
    QString observacao;
    QDate data_os;
    QDate previsao_entrega;
    QDate data_fechamento;
    int id_seguradora = 0;
    QString numero_controle;
    int id_mens_garantia = 0;
    int id_vendedor = 0;
    int id_condicao_pagto = 0;
    int id_modalidadepag = 0;
    int id_os_status = 0;
    QString situacao;
    int kilometragem = 0;
    Decimal bruto;
    Decimal desconto;
    Decimal liquido;
    Decimal total_pecas;
    Decimal desconto_produto;
    Decimal liquido_geral;
    int num_pedido_pecas = 0;
    int num_pedido_consumo = 0;
    // Read with the row, not stored.
    QString placa;
    QString cliente;
    QString status;   // the status's description
};

// One line of labour.
struct LinhaServico {
    int id_os_servico = 0;   // 0 until stored
    int item_os = 0;
    int id_servico = 0;
    QString descricao;
    QString lado;
    int quantidade = 1;
    Decimal preco;
    QString box;
    int id_tecnico = 0;
    QString status = QStringLiteral("APROVADO");
    [[nodiscard]] bool aprovado() const { return status == QLatin1String("APROVADO"); }
};

// One work event of a line: by its line's key once stored, else by the line number.
struct EventoOs {
    int id_os_servico = 0;
    int item_os = 0;
    QString evento;
    QDate data;
    QTime horas;
};

// One line of a linked sales order (parts or consumables).
struct LinhaProduto {
    int item_pedido = 0;
    int id_produto = 0;
    int codigo_marca = 0;
    QString codigo_produto;
    QString produto;
    QString marca;
    Decimal quantidade;
    Decimal preco_original;
    Decimal desconto;
    Decimal preco;
    Decimal total;
    Decimal quantidade_devolvida;
};

enum class Grade { Pecas, Consumo };

// What the session asks of the program; every question is asked before anything is written.
struct ServicosOs {
    // The logged user's right on a program code and column.
    std::function<bool(const QString& programa, const QString& coluna)> temPermissao;
    // The user's right, or a supervisor's release on the spot (program, column, reason).
    std::function<bool(const QString& programa, const QString& coluna, const QString& motivo)> liberacao;
    // A Yes/No question (title, text).
    std::function<bool(const QString& titulo, const QString& texto)> confirma;
    // The save question, which Enter answers with Yes; empty: asked as the others.
    std::function<bool(const QString& titulo, const QString& texto)> confirmaGravacao;
    // An alert that does not stop the work (title, text).
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    // Today and now, as the database server gives them; empty: read from the server.
    std::function<QDate()> hoje;
    std::function<QTime()> agora;
};

struct UsuarioOs {
    int idusuario = 0;
    QString nome;
};

// A product chosen in the product look-up for a grid.
struct ProdutoEscolhido {
    int id_produto = 0;
    int codigo_marca = 0;
    QString codigo_produto;
    Decimal preco_varejo;
};

class SessaoOS {
public:
    // `conn` carries the reads and the save's transaction; `separado` the log rows.
    SessaoOS(Connection& conn, shell::TDMSeparado& separado, UsuarioOs usuario, ServicosOs servicos);
    ~SessaoOS();
    SessaoOS(const SessaoOS&) = delete;
    SessaoOS& operator=(const SessaoOS&) = delete;

    // The order numbers, newest first.
    [[nodiscard]] QList<int> lista() const;
    // Shows order `idOs` (browse state) with its lines; false when there is no such order.
    bool abre(int idOs);
    // Reloads the order shown from the database (after a refused stale save, or a dialog's write).
    bool recarrega();
    // Navigation over the list: first = lowest number, last = highest.
    bool primeiro();
    bool anterior();   // the next lower number
    bool proximo();    // the next higher number
    bool ultimo();

    // A new order with its defaults (rights checked).
    Resultado novo();
    // Puts the order shown into modification (rights and the cash-register lock checked).
    Resultado modifica();
    // Discards every change of the edit and shows the stored order again.
    void cancela();

    [[nodiscard]] Estado estado() const { return m_estado; }
    [[nodiscard]] bool editando() const { return m_estado != Estado::Consulta; }
    [[nodiscard]] bool temOrdem() const { return m_os.id_os > 0; }
    [[nodiscard]] const RegistroOs& os() const { return m_os; }
    // The row in edit; changes stay here until saved.
    [[nodiscard]] RegistroOs& osEditavel() { return m_os; }
    // Whether "Data OS" may be changed in this modification (not older than 96 hours).
    [[nodiscard]] bool dataOsEditavel() const { return m_dataOsEditavel; }

    // Field checks on leaving a box; each returns the refusal to show, or nothing.
    Resultado defineCliente(int idCliente);
    Resultado confereNumeroControle() const;
    // The vehicle: the 30-day warning, the open-order check (a user without "MASTER" needs a
    // release; refused returns a refusal with the focus on the plate), the empty plate.
    Resultado defineVeiculo(int idVeiculo, QList<Aviso>* avisos = nullptr);
    // A vehicle of another customer taken over: saving gives it the order's customer.
    void trocaProprietario(int idVeiculo);
    [[nodiscard]] bool trocandoProprietario() const { return m_veiculoNovoDono > 0; }
    Resultado defineDesconto(const QString& texto);
    Resultado defineKilometragem(const QString& texto);
    Resultado confereDataOs() const;
    Resultado conferePrevisao() const;
    Resultado confereVendedor() const;
    // The vehicle's model, maker, colour and year ("" each when there is none).
    [[nodiscard]] QStringList dadosVeiculo() const;

    // The statuses offered now (id, description), in their order.
    [[nodiscard]] QList<std::pair<int, QString>> statusOferecidos() const;
    // Every active status, in their order (the list after "Alterar Sts").
    [[nodiscard]] QList<std::pair<int, QString>> statusAtivos() const;
    // "Alterar Sts" on a closed order: 25 ↔ 22, stored at once.
    Resultado alternaStatus();

    // Service lines.
    [[nodiscard]] const QList<LinhaServico>& servicos() const { return m_servicos; }
    Resultado adicionaServico(int idServico);
    Resultado alteraServico(int indice, const LinhaServico& linha);
    Resultado alteraQuantidadeServico(int indice, const QString& texto);
    Resultado alteraPrecoServico(int indice, const QString& texto);
    Resultado alteraStatusServico(int indice, const QString& status);
    // The statuses a line may take ("APROVADO" only once it has an event).
    [[nodiscard]] QStringList statusPossiveis(int indice) const;
    Resultado excluiServico(int indice);
    // Whether the event dialog may open for the line (approved, status neither 17 nor 18).
    [[nodiscard]] bool eventosPermitidos(int indice) const;

    // Work events of a line, in their order; the last is the current one.
    [[nodiscard]] QList<EventoOs> eventos(int indice) const;
    [[nodiscard]] QString eventoAtual(int indice) const;
    void adicionaEvento(int indice, const QString& evento, const QDate& data, const QTime& horas);
    void alteraEvento(int indice, int posicao, const EventoOs& evento);
    void excluiEvento(int indice, int posicao);

    // Parts and consumables.
    [[nodiscard]] const QList<LinhaProduto>& linhas(Grade grade) const;
    Resultado adicionaProduto(Grade grade, const ProdutoEscolhido& produto);
    Resultado alteraQuantidade(Grade grade, int indice, const QString& texto);
    Resultado alteraDescontoItem(Grade grade, int indice, const QString& texto);
    Resultado alteraPrecoItem(Grade grade, int indice, const QString& texto);
    Resultado excluiProduto(Grade grade, int indice);
    // Unlinks the parts or consumables order (on save the order is no longer touched).
    Resultado desvincula(Grade grade);
    // Links the order of that number (its lines are loaded).
    Resultado vinculaPedido(Grade grade, int numPedido);

    // The retail price of a product and brand in stock (0 when there is no stock row).
    [[nodiscard]] Decimal precoVarejo(int idProduto, int codigoMarca) const;

    // Totals recomputed from the lines.
    void atualizaTotal();
    // The parts value as the box shows it.
    [[nodiscard]] Decimal valorPecas() const;
    // The latest authorised NF-e of the parts order and NFS-e of the order ("" when none).
    [[nodiscard]] QString numeroNfe() const;
    [[nodiscard]] QString numeroNfse() const;

    // "&Gravar": every check and question, then one transaction. A refused stale window reloads.
    Resultado grava();
    // "&Excluir OS".
    Resultado exclui();
    // "Recupera": reopens a closed order.
    Resultado recupera();

    // The enabling rules of the button bar for the order shown.
    [[nodiscard]] bool podeModificar() const;   // "&Modificar", "&Excluir OS", "Fecha OS"
    [[nodiscard]] bool podeRecuperar() const;   // "Recupera", "Alterar Sts"

    [[nodiscard]] Connection& conexao() const { return m_conn; }
    [[nodiscard]] const UsuarioOs& usuario() const { return m_usuario; }
    [[nodiscard]] const ServicosOs& servicosPrograma() const { return m_servicosPrograma; }
    // The row version read with the order (for the dialogs that write the order themselves).
    [[nodiscard]] const QString& versao() const { return m_versao; }

private:
    [[nodiscard]] QDate hoje() const;
    [[nodiscard]] QDateTime agoraCompleto() const;
    [[nodiscard]] bool direito(const QString& coluna) const;
    [[nodiscard]] bool libera(const QString& coluna, const QString& motivo) const;
    [[nodiscard]] bool pergunta(const QString& texto) const;
    void carregaLinhas();
    [[nodiscard]] Resultado confereCaixa(const QString& mensagem) const;
    [[nodiscard]] Resultado confereGravacao() const;
    [[nodiscard]] bool daLinha(const EventoOs& e, int indice) const;
    [[nodiscard]] int posicaoEvento(int indice, int posicao) const;
    QList<LinhaProduto>& linhasEditaveis(Grade grade);

    Connection& m_conn;
    shell::TDMSeparado& m_separado;
    UsuarioOs m_usuario;
    ServicosOs m_servicosPrograma;
    Estado m_estado = Estado::Consulta;
    RegistroOs m_os;
    QString m_versao;
    bool m_dataOsEditavel = true;
    int m_veiculoNovoDono = 0;
    QList<LinhaServico> m_servicos;
    QList<EventoOs> m_eventos;   // the events of the order's lines
    QList<LinhaProduto> m_pecas;
    QList<LinhaProduto> m_consumo;
};

} // namespace kiv::services::os
