// The customer register's rules that need no window: the save chain, the field-exit checks, the
// duplicate look-ups, the limit-raise rule, the delete refusals and the delete cascade.
#pragma once

#include "shell/Estados.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::clientes {

// What a check tells the user: the alert's title and text, and the field it concerns
// ("clientes.nome", "cobranca.uf", "credito.cpf_conjuge", "valor.limite").
struct Aviso {
    QString titulo;
    QString mensagem;
    QString campo;
    bool simples = false; // a plain message box instead of the alert box
};

// The texts of the record being saved, by "<table>.<column>" in lower case. Masked values are
// held as stored (digits only, or with the literals where the column keeps them).
struct Ficha {
    QHash<QString, QString> texto;
    QString ativoGravado; // `ativo` as stored before this edit ("" for a new customer)

    [[nodiscard]] QString operator[](const QString& campo) const { return texto.value(campo); }
};

// Nothing but blanks and the literal characters of an edit mask.
[[nodiscard]] bool vazio(const QString& texto);
using shell::ufs;

inline const QString kCpfSemDocumento = QStringLiteral("00000000000");
inline const QString kCnpjSemDocumento = QStringLiteral("00000000000000");
inline const QString kNaoContribuinte = QStringLiteral("NÃO CONTRIBUINTE");

// The document validator's verdicts (state registration of `uf`).
[[nodiscard]] bool cpfValido(const QString& cpf);
[[nodiscard]] bool cnpjValido(const QString& cnpj);
[[nodiscard]] bool inscricaoValida(const QString& inscricao, const QString& uf);
[[nodiscard]] bool cepValido(const QString& cep);

// What the chain asks the database and the user: the limit-raise rule (an Aviso ends the save)
// and whether the customer has open receivables.
struct ConsultasGravacao {
    std::function<std::optional<Aviso>()> regraLimite;
    std::function<bool()> contasEmAberto;
};

// The ordered checks of "Gravar"; the first that fails, or nothing when all pass.
[[nodiscard]] std::optional<Aviso> cadeiaGravacao(const Ficha& ficha, const ConsultasGravacao& consultas);

// "O preenchimento do campo "Bairro" é obrigatório" for a field of the register ("clientes.bairro").
[[nodiscard]] QString obrigatorio(const QString& campo);

// What a customer saved this way still lacks to receive an NF-e, by the fields' captions and rules (the
// checks of the invoice on its recipient); empty when nothing.
[[nodiscard]] QStringList faltasParaNfe(const Ficha& ficha);

// The limit-raise rule's date test: out of date when the last attended sale, and the first
// credit-history row when there is one, are more than `prazo` whole days before `hoje`.
[[nodiscard]] bool cadastroDefasado(const std::optional<QDate>& ultimaVenda,
                                     const std::optional<QDate>& primeiroHistorico, int prazo, const QDate& hoje);

// Field exits (the texts as the editors hold them).
[[nodiscard]] std::optional<Aviso> saidaCpf(const QString& cpf, const QString& tipoCliente);
[[nodiscard]] std::optional<Aviso> saidaCnpj(const QString& cnpj);
[[nodiscard]] std::optional<Aviso> saidaInscricao(const QString& inscricao, const QString& uf);
[[nodiscard]] std::optional<Aviso> saidaCep(const QString& cep);
// `principal`: "Fone 1", which must be filled; the others only when typed.
[[nodiscard]] std::optional<Aviso> saidaTelefone(const QString& telefone, bool principal);

// The duplicate warnings of name, CPF and CNPJ ("nome", "cpf", "cgc"). `novo`: the register is
// inserting; otherwise the customer `idCliente` itself is left out. Empty when nothing is found.
[[nodiscard]] std::optional<Aviso> duplicado(platform::db::Connection& conexao, const QString& coluna,
                                             const QString& valor, bool novo, int idCliente);

// The refusal of deleting a customer that still has orders or receivables; nothing when it may go.
[[nodiscard]] std::optional<Aviso> recusaExclusao(platform::db::Connection& conexao, int idCliente);
// The satellites that go with the customer (run inside the caller's transaction).
void excluiSatelites(platform::db::Connection& conexao, int idCliente);

// ---- the register's search grid
// The statement the grid searches with: the customer, its limit, conditions, segment, seller,
// representative and status colour, by the grid's column entry ("CODIGO", "NOME", "CPF", ...; an
// unknown one searches the name) and text ("NOME" may match from the start only); `erro` when a code
// search holds more than digits. `sql` binds :texto and :ativo.
struct ConsultaClientes {
    QString sql;
    QVariant texto;
    QString ativo;
    QString erro;
};
[[nodiscard]] ConsultaClientes consultaClientes(const QString& coluna, const QString& texto, bool inicia, bool inativos);
// The same statement with no row, for laying the grid's columns out.
[[nodiscard]] QString consultaClientesVazia();
// A discount typed on the credit page: empty, or a whole number from 0 to 100 ("%" and a comma allowed).
[[nodiscard]] bool descontoInteiroValido(const QString& texto);

// Leaving the credit limit: the alert (an empty box; a limit for a customer whose status sells
// nothing on credit) and the credit columns it empties (the value bands, and the location with a
// limit of 0).
struct SaidaLimite {
    std::optional<Aviso> aviso;
    QStringList limpa;
};
[[nodiscard]] SaidaLimite saidaLimite(const QString& digitado, bool limiteZero, bool vendeAPrazo);

// A delivery address as compared with the main one.
struct EnderecoEntrega {
    QString cep, numero, complemento;
};
// Whether one of the delivery addresses already is the main one: the same postal code digits,
// number and complement (trimmed).
[[nodiscard]] bool enderecoJaEntrega(const QList<EnderecoEntrega>& entregas, const EnderecoEntrega& principal);

} // namespace kiv::registers::clientes
