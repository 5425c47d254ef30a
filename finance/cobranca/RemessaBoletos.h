// The boleto list of the collection windows and the remittance files written from it: each ticked
// title in its own bank's file, each bank's files numbered in sequence.
#pragma once

#include "platform/db/SaveMark.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <QStringList>
#include <map>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::cobranca {

// A write-off at a remittance account: asked by hand, it waits for the next remittance file ("BAIXAR"), goes in it
// ("BAIXA ENVIADA") and ends when the bank's return confirms it ("BAIXADO") or rejects the registration ("REJEITADO").
inline const QString kBoletoBaixar = QStringLiteral("BAIXAR");
inline const QString kBoletoBaixaEnviada = QStringLiteral("BAIXA ENVIADA");

// The boleto a remittance account's bank may hold for the title: sent in a file ("REMESSA"), confirmed by a
// return ("ACEITO"), or with its write-off under way. Nothing for an API account or another status.
struct BoletoNaRemessa {
    int idBanco = 0;
    QString nossoNumero;
    QString situacao;
};
[[nodiscard]] std::optional<BoletoNaRemessa> boletoNaRemessa(platform::db::Connection& conexao, int idContasReceber);
// How the user is told of it: "O boleto nº 14 do título T104 (ACEITO no banco)".
[[nodiscard]] QString nomeBoletoNaRemessa(const BoletoNaRemessa& b, const QString& titulo);

struct FiltroBoletos {
    bool porEmissao = true;
    QDate emissaoInicial, emissaoFinal;
    bool porVencimento = false;
    QDate vencimentoInicial, vencimentoFinal;
    // "TODOS", "GERADOS", "COM REMESSA", "SEM REMESSA", "REJEITADOS", "CONFIRMADOS"
    QString status = QStringLiteral("TODOS");
};

struct LinhaBoleto {
    QString ok;  // "SIM" or "NAO"
    QString ntitulo;
    int nnf = 0;
    QString cliente;
    QDate emissao, vencimento, pagamento;
    platform::Decimal valor;
    QString boleto;
    QString titulobanco;
    int id_contas_receber = 0;
    QString remessa;
    int id_banco = 0;
};

[[nodiscard]] QList<LinhaBoleto> filtraBoletos(platform::db::Connection& conexao, const FiltroBoletos& filtro);

struct RemessaGerada {
    int id_banco = 0;
    int sequencia = 0;
    QString arquivo;      // path of the file written
    QList<int> titulos;
};

// NaoGravada: the connection fell while a file's save was confirmed and the server says it was not saved (nothing
// of that file stands; "Gerar" again makes it). Incerta: the server could not be asked yet; "Gerar" again asks first.
// ValorRecusado: a title's amount is refused by confereValorBoleto; nothing was written.
enum class SituacaoRemessa { Gerada, NenhumBoleto, SemBanco, ErroArquivo, NaoGravada, Incerta, ValorRecusado };

// The largest amount a boleto carries (the ten digits of its bar code).
inline const platform::Decimal kMaiorValorBoleto = platform::Decimal::parse(u"99999999.99");
// A title's boleto amount (its value and bank fee, as contas_receber holds them) checked before a remittance: the
// refusal naming the title and the amount, or nothing.
[[nodiscard]] QString confereValorBoleto(const QHash<QString, QString>& titulo);

struct ResultadoRemessa {
    SituacaoRemessa situacao = SituacaoRemessa::Gerada;
    QString mensagem;
    QString detalhe;  // the component's own message when the file could not be written
    QList<RemessaGerada> arquivos;
    QStringList avisos;  // what conferePastaRemessa found before the files were written
    // The files whose save's answer was lost and that the server said were saved: named then, one line each.
    QStringList confirmadas;
};

// One remittance across the user's "Gerar" presses: each bank account's file carries its own mark until it is known
// saved, and the files made are kept, so a press after a lost answer to COMMIT asks the server before it writes and
// no file is made twice. Emptied once every file of the remittance is made.
struct MarcasRemessa {
    std::map<int, platform::db::SaveMark> porBanco;
    std::map<int, RemessaGerada> feitas;
};

// What a save cut off left: a remittance in the log whose file never got its name in `pasta`, a file in `pasta`
// that no remittance row stands for (by its digest). One line each for the user, none when all is whole; a row
// whose file is there with its digest (killed right after the name) is settled here.
[[nodiscard]] QStringList conferePastaRemessa(platform::db::Connection& conexao, const QString& pasta);

// Writes the remittance of the titles into `pasta`: one file per bank account of the titles (a title
// without a bank of its own goes with `bancoEscolhido`), each with that account's next sequence; the
// file's log row (its name and digest) and the titles' "REMESSA" mark are committed before the file, written under
// no name, gets its name: a failure or a kill before the commit leaves no file, one after it a row
// conferePastaRemessa names. That check runs first (after a save an earlier press left in doubt is asked about),
// its lines in `avisos`. A title "BAIXAR" goes as the write-off
// instruction of its boleto and is marked "BAIXA ENVIADA". The files' names and every date in them are the database
// server's clock in the company's state's zone. Each file's save goes through platform::db::saveOnce under its mark
// in `marcas` (the caller keeps them across presses): a save found committed after a lost answer is named then.
// A title with an amount confereValorBoleto refuses stops it before anything is written (ValorRecusado). The titles
// are read again under the remittances' lock: one another station put in a file since (or since `remessaVista`, the
// remittance each title had in the caller's list), whose write-off was sent or whose boleto changed stays out, named
// in `avisos` (NenhumBoleto when none is left).
[[nodiscard]] ResultadoRemessa geraRemessas(platform::db::Connection& conexao, receber::TDMFinanceiro& financeiro,
                                            const QList<int>& titulos, int bancoEscolhido, const QString& pasta,
                                            const QString& usuario, MarcasRemessa* marcas = nullptr,
                                            const QHash<int, QString>* remessaVista = nullptr);

} // namespace kiv::finance::cobranca
