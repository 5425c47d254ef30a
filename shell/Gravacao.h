// How a document is saved: the questions first, then one short transaction that reads the document
// row again under a lock, refuses a window whose copy is older, decides from the row it read and
// writes; a serialisation failure or deadlock runs it once more; errors reach the user in Portuguese.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QString>
#include <QVariant>
#include <exception>
#include <stdexcept>
#include <type_traits>

namespace kiv::shell {

inline const QString kRegistroAlterado =
    QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.");

// A save refused before it wrote anything; `mensagem` is for the user as it stands.
class GravacaoRecusada : public std::runtime_error {
public:
    explicit GravacaoRecusada(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The window's copy is older than the row (or the row is gone): the window reloads.
class RegistroAlterado : public GravacaoRecusada {
public:
    RegistroAlterado() : GravacaoRecusada(kRegistroAlterado) {}
};

// The version of a row as the server keeps it (its xmin: a new one with every update of the row).
// A window reads it with the document ("select nf.*, <versaoRegistro("nf")> from nf_entrada nf")
// and hands it back to the save.
inline const QString kColunaVersao = QStringLiteral("kiv_versao");
[[nodiscard]] QString versaoRegistro(const QString& aliasTabela = {});

// The document row read again under a row lock inside the save's transaction, every column as text
// (a null as ""), with its version under kColunaVersao. Throws RegistroAlterado when the row is gone or
// when `versaoLida` is given and differs; `tabela` and `chave` are the program's names, checked.
[[nodiscard]] platform::db::TextRow travaDocumento(platform::db::Connection& conexao, const QString& tabela,
                                                   const QString& chave, const QVariant& id,
                                                   const QString& versaoLida = {});

// Throws RegistroAlterado when `versaoLida` is given and is not the version of `linha` (a row of
// travaDocumento): for a save that first decides from the row and then compares.
void confereVersao(const platform::db::TextRow& linha, const QString& versaoLida);

// The labels of the system's tables, columns and keys for the database's messages; once per run.
void registraRotulosBanco();

// The message for the user of an error a save met: a refusal as it stands, a database error
// translated from its SQLSTATE, a number too large in Portuguese; other errors by their own text.
[[nodiscard]] QString mensagemErro(const std::exception& erro);

namespace detalhe {
void preparaTransacao(platform::db::Connection& conexao);
}

// Runs `grava` in one transaction of its own and commits it. A serialisation failure or a deadlock
// rolls it back and runs it once more from the start (so `grava` reads everything it decides by
// inside, and asks nothing); a second one, and every other error, reaches the caller with nothing
// written. Lock waits are bounded, so a forgotten transaction elsewhere gives a message, not a freeze.
template <class F>
auto gravaEmTransacao(platform::db::Connection& conexao, F&& grava) -> std::invoke_result_t<F&>
{
    for (int vez = 1;; ++vez) {
        try {
            platform::db::Transaction tx(conexao);
            detalhe::preparaTransacao(conexao);
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                grava();
                tx.commit();
                return;
            } else {
                auto resultado = grava();
                tx.commit();
                return resultado;
            }
        } catch (const platform::db::DbError& e) {
            if (vez > 1 || !(e.sqlState() == QLatin1String("40001") || e.sqlState() == QLatin1String("40P01")))
                throw;
        }
    }
}

} // namespace kiv::shell
