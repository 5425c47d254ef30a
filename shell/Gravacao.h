// How a document is saved: the questions first, then one short transaction that reads the document
// row again under a lock, refuses a window whose copy is older, decides from the row it read and
// writes; a serialisation failure or deadlock runs it again; errors reach the user in Portuguese.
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

// The same text as the dataset's own refusal of a row changed elsewhere (platform::db::RecordChangedError).
inline const QString kRegistroAlterado = platform::db::kRecordChangedMessage;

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
// What a save's transaction sets at its start (run with its BEGIN or savepoint).
[[nodiscard]] QString preparoTransacao(platform::db::Connection& conexao);
// How many times in all a save runs before a deadlock or serialisation failure reaches the user.
inline constexpr int kExecucoesGravacao = 5;
// A deadlock or serialisation failure: the work, rolled back, may simply be run again.
[[nodiscard]] bool conflito(const platform::db::DbError& erro);
// The pause before the save runs again for the `vez`th time: short and random, so two stations
// that met do not meet again at once. Tests put a pause of their own in its place.
using EsperaRepeticao = void (*)(int vez);
void esperaAleatoria(int vez);
void defineEsperaRepeticao(EsperaRepeticao espera);
void esperaAntesDeRepetir(int vez);

template <class F, class Guarda>
auto repeteEmConflito(platform::db::Connection& conexao, F& grava) -> std::invoke_result_t<F&>
{
    // Its statements are sent again at every save of every station: each is parsed once per session.
    platform::db::PreparedStatements preparados(conexao);
    for (int vez = 1;; ++vez) {
        try {
            Guarda guarda(conexao, preparoTransacao(conexao));
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                grava();
                guarda.commit();
                return;
            } else {
                auto resultado = grava();
                guarda.commit();
                return resultado;
            }
        } catch (const platform::db::DbError& e) {
            if (vez >= kExecucoesGravacao || !conflito(e))
                throw;
        }
        // Rolled back: the rows the other station waits for are free while this one waits.
        esperaAntesDeRepetir(vez);
    }
}
} // namespace detalhe

// Runs `grava` in one transaction of its own and commits it. A serialisation failure or a deadlock
// rolls it back and runs it again from the start after a short random pause, a few times (so `grava`
// reads everything it decides by inside, and asks nothing); only when the runs are spent does the
// error reach the caller, with nothing written, as every other error does. Lock waits are bounded,
// so a forgotten transaction elsewhere gives a message, not a freeze.
template <class F>
auto gravaEmTransacao(platform::db::Connection& conexao, F&& grava) -> std::invoke_result_t<F&>
{
    return detalhe::repeteEmConflito<F, platform::db::Transaction>(conexao, grava);
}

// The same for a save that runs inside a transaction the caller keeps open (an order's edit
// transaction, which holds the order's row lock): `grava` runs under a savepoint, rolled back to and
// run again after a deadlock or serialisation failure. The caller's transaction is neither committed
// nor rolled back here.
template <class F>
auto gravaNaTransacaoAberta(platform::db::Connection& conexao, F&& grava) -> std::invoke_result_t<F&>
{
    return detalhe::repeteEmConflito<F, platform::db::Savepoint>(conexao, grava);
}

} // namespace kiv::shell
