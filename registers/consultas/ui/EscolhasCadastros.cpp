/*
 * Reads a result out of a look-up window that reaches these functions as a plain QDialog. Each
 * function first casts the dialog to its concrete class with windowAs and gives nullopt when that
 * fails. The functions ending in Atual then read the current row without showing the window, while
 * the two starting with escolhe run it modally first.
 */
#include "registers/consultas/ui/EscolhasCadastros.h"

#include "platform/ui/TypedWindow.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Marcas.h"
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "registers/consultas/ui/TfrmFornecedores_Contato.h"

#include <QLabel>

namespace kiv::registers::consultas::ui {

namespace {

// Gives an invalid QVariant for a closed query, an empty one or a missing column alike. The open
// and empty checks come first, so value() is not read without a current row.
QVariant atual(const platform::db::Query& q, const char* coluna)
{
    const platform::db::Field* f = q.isActive() && !q.isEmpty() ? q.findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->value() : QVariant();
}

} // namespace

std::optional<QVariant> clienteAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Clientes>(consulta);
    // Two levels of absence: nullopt means the wrong window, while an engaged optional holding an
    // invalid QVariant means no row.
    return w ? std::optional<QVariant>(atual(w->qryConsulta_Clientes, "id_cliente")) : std::nullopt;
}

std::optional<int> escolheCliente(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Clientes>(consulta);
    if (!w || w->showModal() != platform::ui::ModalResult::Ok)
        return std::nullopt;
    const QVariant id = atual(w->qryConsulta_Clientes, "id_cliente");
    // Ok can also be returned over an empty list; without this check toInt() would turn the
    // missing id into 0.
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

std::optional<QVariant> vendedorAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Vendedores>(consulta);
    return w ? std::optional<QVariant>(atual(w->qryConsulta_Vendedores, "codigo")) : std::nullopt;
}

std::optional<QVariant> fornecedorAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_fornecedor>(consulta);
    return w ? std::optional<QVariant>(atual(w->qryConsulta_Fornecedor, "codigo")) : std::nullopt;
}

std::optional<QVariant> transportadoraAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Transportadoras>(consulta);
    return w ? std::optional<QVariant>(atual(w->qryConsulta_Transportadoras, "codigo")) : std::nullopt;
}

std::optional<QVariant> marcaAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Marcas>(consulta);
    return w ? std::optional<QVariant>(atual(w->qryMarcas, "codigo")) : std::nullopt;
}

std::optional<QVariant> representanteAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Representantes>(consulta);
    return w ? std::optional<QVariant>(atual(w->qryConsulta_Representantes, "codigo")) : std::nullopt;
}

std::optional<QStringList> escolheEmailsFornecedor(QDialog* picker, const QString& fornecedor, std::optional<int> idFornecedor)
{
    auto* w = platform::ui::windowAs<TfrmFornecedores_Contato>(picker);
    if (!w)
        return std::nullopt;
    if (w->lblFornecedor)
        w->lblFornecedor->setText(fornecedor);
    // Without an id the label keeps the text it already has.
    if (idFornecedor && w->lblId_Fornecedor)
        w->lblId_Fornecedor->setText(QString::number(*idFornecedor));
    (void)w->showModal();
    // The modal result was discarded above, so the marks are read however the picker was closed.
    return w->emailsMarcados();
}

} // namespace kiv::registers::consultas::ui
