/*
 * Builds the filter controls of the purchase report windows, checks what is typed in them, and
 * hands the result to a derived window as a supplier key and an optional issue period. Dates are
 * checked twice: each box on its own when the focus leaves it, then both together in periodo(),
 * whose result tells the caller whether to go on. The supplier combo lists the rows of a query
 * that belongs to the general data module, so recarregaFornecedores() changes the list for other
 * users of that query too.
 */
#include "purchasing/pedidos/ui/JanelaComprasNf.h"

#include "platform/text/TypedDate.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::guarded;

JanelaComprasNf::JanelaComprasNf(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos)), m_dm(dm)
{
    // A dialog with the close box as its only border icon.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEnterAsTab(true);
    // The connection pointer is dereferenced here, so `servicos` must already carry one when the
    // window is built.
    qry1.setConnection(*m_s.conexao);

    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    const auto data = [this](const char* nome) {
        auto* e = new platform::ui::Edit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEditMask(QStringLiteral("!99/99/0000;1;_"));
        e->setFixedWidth(90);
        return e;
    };
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    platform::ui::onExit(MEDDataInicio, [this] { MEDDataInicioExit(); });
    platform::ui::onExit(MEDDataFim, [this] { MEDDataFimExit(); });

    dsFornecedores.setDataset(&m_dm.qryFornecedores);
    dblkcbbFornecedor = new platform::ui::DbLookupComboBox(this);
    dblkcbbFornecedor->setObjectName(QStringLiteral("dblkcbbFornecedor"));
    dblkcbbFornecedor->setListSource(&dsFornecedores);
    dblkcbbFornecedor->setKeyField(QStringLiteral("codigo"));
    dblkcbbFornecedor->setListField(QStringLiteral("razao_social"));
    dblkcbbFornecedor->setMinimumWidth(320);
    // Delete is the way back to "no supplier": it stores an invalid key, which
    // fornecedorEscolhido() reports as no choice.
    platform::ui::onKeyDown(dblkcbbFornecedor, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Delete)
            return false;
        dblkcbbFornecedor->setKeyValue(QVariant());
        return true;
    });
    btnFornecedor = new QPushButton(QStringLiteral("..."), this);
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    btnFornecedor->setFixedWidth(28);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then press it. Here Enter is meant to move to the next field.
    btnFornecedor->setAutoDefault(false);
    connect(btnFornecedor, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnFornecedorClick(); }); });

    btn4 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    btn4->setAutoDefault(false);
    connect(btn4, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn4Click(); }); });
}

JanelaComprasNf::~JanelaComprasNf() = default;

void JanelaComprasNf::MEDDataInicioExit() { confereData(MEDDataInicio, QStringLiteral("Data Inicial")); }

void JanelaComprasNf::MEDDataFimExit() { confereData(MEDDataFim, QStringLiteral("Data Final")); }

// Shared by both exit handlers; `campo` only names the box in the alert. A blank box passes,
// because the period is optional and the user must be able to tab through.
void JanelaComprasNf::confereData(platform::ui::Edit* caixa, const QString& campo)
{
    const QString texto = caixa->value();
    if (dataEmBranco(texto) || leDataDigitada(texto))
        return;
    m_s.dialogs->alert(QStringLiteral("Alerta"), platform::notADateText(campo, texto));
    // The wrong text stays in the box and the focus goes back to it once the alert has been shown,
    // so it can be corrected.
    caixa->setFocus();
}

void JanelaComprasNf::btnFornecedorClick()
{
    // Without a look-up service the button does nothing.
    if (!m_s.escolhe)
        return;
    // The supplier under the look-up's cursor is taken however the look-up was closed.
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    // A missing, null or blank key leaves the supplier already chosen in place.
    if (e.chave.isValid() && !e.chave.isNull() && !e.chave.toString().trimmed().isEmpty())
        dblkcbbFornecedor->setKeyValue(e.chave);
}

void JanelaComprasNf::btn4Click() { reject(); }

// `ordem` becomes part of the SQL text as it stands, so it has to be a valid order-by list of
// columns of `fornecedores`, such as razao_social.
void JanelaComprasNf::recarregaFornecedores(const QString& ordem)
{
    auto& q = m_dm.qryFornecedores;
    q.close();
    q.setSql(QStringLiteral("select * from fornecedores where ativo = 'SIM' order by ") + ordem);
    q.open();
}

QVariant JanelaComprasNf::fornecedorEscolhido() const
{
    const QVariant k = dblkcbbFornecedor->keyValue();
    // A null key is turned into an invalid one, so callers need to test only isValid().
    return k.isValid() && !k.isNull() ? k : QVariant();
}

bool JanelaComprasNf::periodo(std::optional<PeriodoEmissao>& lido)
{
    // Cleared first, so a caller that reuses its variable does not see the period of an earlier
    // run when the box is unticked or the dates are refused.
    lido.reset();
    if (!chk1->isChecked())
        return true;
    // The check fills a local period, copied to `lido` only on success; whatever it wrote before
    // refusing the dates does not get out.
    PeriodoEmissao p;
    if (const auto erro = conferePeriodoEmissao(MEDDataInicio->value(), MEDDataFim->value(), p)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), *erro);
        return false;
    }
    lido = p;
    return true;
}

platform::report::Report JanelaComprasNf::modelo(const QString& recurso) { return platform::report::Report::fromFile(recurso); }

} // namespace kiv::purchasing::pedidos::ui
