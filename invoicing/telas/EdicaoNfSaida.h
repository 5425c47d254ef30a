// The outgoing-invoice screen holds no transaction while the user types: what it wrote at once while
// an invoice was being edited is put back by "Cancelar", and "Gravar" writes in one short transaction
// that reads the invoice again under a lock.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace kiv::platform::db {
class Connection;
class Dataset;
}

namespace kiv::invoicing::telas {

// The invoice row's version as the server keeps it ("" when the row is gone).
[[nodiscard]] QString versaoNfSaida(platform::db::Connection& conn, int idNfSaida);

// The invoice row and the rows the screen writes at once while editing (linked orders, returned and
// referenced keys), as they stood when "Modificar" began.
class CopiaNfSaida {
public:
    [[nodiscard]] static CopiaNfSaida le(platform::db::Connection& conn, int idNfSaida);
    // Puts them back in one transaction; throws shell::RegistroAlterado when another workstation changed
    // the invoice since `versao` (then nothing is put back).
    void restaura(platform::db::Connection& conn, const QString& versao) const;
    [[nodiscard]] int idNfSaida() const { return m_id; }

private:
    int m_id = 0;
    QString m_nota;
    QList<std::pair<QString, QString>> m_satelites;  // table, its rows as a JSON array
};

// "Cancelar" of an invoice begun with "Novo": the invoice and the rows it got are deleted, in one
// transaction, unless another workstation changed it since `versao` or it was sent meanwhile.
void descartaNfSaidaNova(platform::db::Connection& conn, int idNfSaida, const QString& versao);

// The screen's rows being edited, as typed. "Gravar" posts them inside its transaction; when that transaction
// does not commit (a failure after one of them was posted, or its second run after a serialisation failure),
// each is put back into editing with what was typed, so no row counts as written that the database does not hold.
class EdicoesPendentes {
public:
    // Kept only while `ds` is being edited.
    void guarda(platform::db::Dataset& ds);
    // Inside the transaction: each row posted, one posted by an earlier run first put back into editing.
    void posta();
    // After the transaction failed: every row back in editing with what was typed.
    void restaura();

private:
    struct Linha {
        platform::db::Dataset* ds = nullptr;
        bool nova = false;
        QList<std::pair<QString, QVariant>> valores;
    };
    static void volta(const Linha& l);
    QList<Linha> m_linhas;
};

// "Gravar": in one transaction, the invoice read again under a lock (shell::RegistroAlterado when it
// changed since `versao`; a refusal when it was authorised meanwhile), then `escreve` posts the screen's
// rows. An invoice not yet written (`idNfSaida` 0) is only posted.
void gravaNfSaida(platform::db::Connection& conn, int idNfSaida, const QString& versao, const std::function<void()>& escreve);

// The invoice's volume count and weights as the screen holds them (none: left empty).
struct VolumesNfSaida {
    std::optional<platform::Decimal> qvol, pesol, pesob;
};
// The message for the first that cannot go into the invoice (negative, fractional volumes, more digits than its
// column holds), naming the field's caption; none when all can.
[[nodiscard]] std::optional<QString> recusaVolumesNfSaida(platform::db::Connection& conn, const VolumesNfSaida& v);

// One item's columns from the maintenance grid, as typed: numbers in the shop's format, bounded by their
// column; every value read before anything is written. The message of the first refused value, or none.
[[nodiscard]] std::optional<QString> gravaItemNfTextos(platform::db::Connection& conn, int idNfSaidaItens,
                                                       const QList<std::pair<QString, QString>>& textos);

} // namespace kiv::invoicing::telas
