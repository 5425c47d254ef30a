/*
 * Asks for a shipment number and a number of volumes and previews one label per volume. The number
 * is read as an order or as a warranty depending on tipoFaturamento, which chooses the query of
 * sqlEtiqueta(); its rows feed the report template, and only the "volume / total" text changes
 * from one preview to the next. The invoice screen must set the kind, the two edits and
 * abertaPelaNota before showing the window, because showEvent() otherwise resets them.
 */
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"

#include "platform/db/Connection.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/ui/DialogService.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

// Both forms return the same columns except the first, `num_pedido` or `id_garantia`. QString::arg
// replaces each %1 of the address with the table alias; street "Rua A", number "10" and no
// complement give "Rua A 10" followed by two blanks.
QString sqlEtiqueta(bool cliente)
{
    // An absent street or number is empty text, an absent complement one blank.
    const QString endereco = QStringLiteral(
        "coalesce(%1.endereco, '') || ' ' || coalesce(%1.numero, '') || ' ' || coalesce(%1.complemento, ' ')");
    // The model test sits in the join and not in the where clause: there it would drop an order
    // without a model 55 invoice, which here still gives a row with the invoice columns null. The
    // address is the order's delivery address, not the client's own.
    if (cliente)
        return QStringLiteral("select p.num_pedido, nf.qvol, nf.demi, t.razao_social as transportadora, c.nome,"
                              " ne.nnf, ce.bairro, ce.cidade, ce.cep, ce.uf, ce.telefone1, ")
               + endereco.arg(QStringLiteral("ce"))
               + QStringLiteral(" as enderecocompleto from pedidos p"
                                " left join clientes c on c.id_cliente=p.codigo_cliente"
                                " left join clientes_entrega ce on ce.id_cliente_entrega=p.codigo_entrega"
                                " left join nf_saida nf on nf.num_pedido=p.num_pedido and nf.modelo='55'"
                                " left join transportadoras t on t.codigo=nf.id_transportadora"
                                " left join nf_saida_envios ne on ne.id_nf_saida=nf.id_nf_saida"
                                " where p.num_pedido= :numero order by ne.id_nf_saida_envio");
    return QStringLiteral("select g.id_garantia, nf.qvol, nf.demi, t.razao_social as transportadora,"
                          " f.razao_social as nome, f.bairro, f.cep, f.cidade, f.uf, f.telefone1, ")
           + endereco.arg(QStringLiteral("f"))
           + QStringLiteral(" as enderecocompleto, ne.nnf from garantias g"
                            " left join fornecedores f on f.codigo=g.id_fornecedor"
                            " left join nf_saida nf on nf.num_pedido_devolucao=g.id_garantia and nf.modelo='55'"
                            " left join transportadoras t on t.codigo=nf.id_transportadora"
                            " left join nf_saida_envios ne on ne.id_nf_saida=nf.id_nf_saida"
                            " where g.id_garantia= :numero order by ne.id_nf_saida_envio");
}

// qryRel_Tabelas is declared before m_s, so it takes the connection from `s` before `s` is moved
// from; keep that order in the class.
TfrmEtiqueta_Transportadora::TfrmEtiqueta_Transportadora(ServicosFerramentasNF s, QWidget* parent)
    : QDialog(parent), qryRel_Tabelas(*s.conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmEtiqueta_Transportadora"));
    setWindowTitle(QStringLiteral("Gera Etiqueta Transportadora"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto* linha = new QHBoxLayout;
    edtPedido = new QLineEdit(this);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    // At most nine digits can be typed, so the number stays below 1,000,000,000 and converts
    // without overflow; an empty edit is accepted here and handled by the Enter key and the
    // preview.
    edtPedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtPedido));
    edtPedido->installEventFilter(this);
    linha->addWidget(edtPedido, 1);
    btnConsulta = new QPushButton(QStringLiteral("..."), this);
    btnConsulta->setObjectName(QStringLiteral("btnConsulta"));
    linha->addWidget(btnConsulta);
    f->addRow(QStringLiteral("Digite o Número do Pedido"), linha);
    edtVolumes = new QLineEdit(QStringLiteral("1"), this);
    edtVolumes->setObjectName(QStringLiteral("edtVolumes"));
    edtVolumes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edtVolumes));
    edtVolumes->installEventFilter(this);
    f->addRow(QStringLiteral("Quantidade de Volumes"), edtVolumes);
    v->addLayout(f);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmEtiqueta_Transportadora::btnVisualizarClick);
    connect(btnConsulta, &QPushButton::clicked, this, &TfrmEtiqueta_Transportadora::btnConsultaClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// An opening from the menu empties both edits, the initial "1" of the volumes included, and goes
// back to the order kind, so a warranty shown earlier does not decide how the next number is read.
void TfrmEtiqueta_Transportadora::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!abertaPelaNota) {
        edtPedido->clear();
        edtVolumes->clear();
        tipoFaturamento = QStringLiteral("CLIENTE");
    }
    edtPedido->setFocus();
}

void TfrmEtiqueta_Transportadora::hideEvent(QHideEvent* e)
{
    // The next opening from the menu starts clean.
    abertaPelaNota = false;
    QDialog::hideEvent(e);
}

bool TfrmEtiqueta_Transportadora::eventFilter(QObject* o, QEvent* e)
{
    // Enter walks through the form: an empty number opens the order search, a filled one moves on
    // to the volumes, and there it starts the preview. Returning true keeps the dialog from also
    // clicking its default button with the same key.
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (o == edtPedido) {
                if (edtPedido->text().trimmed().isEmpty())
                    btnConsultaClick();
                else
                    edtVolumes->setFocus();
                return true;
            }
            if (o == edtVolumes) {
                btnVisualizarClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// A search that is not configured counts as one cancelled by the user: both edits stay as they
// are.
void TfrmEtiqueta_Transportadora::btnConsultaClick()
{
    const std::optional<int> pedido = m_s.consultaPedido ? m_s.consultaPedido(this) : std::nullopt;
    if (!pedido)
        return;
    edtPedido->setText(QString::number(*pedido));
    edtVolumes->setText(QStringLiteral("1"));
}

void TfrmEtiqueta_Transportadora::btnVisualizarClick()
{
    const QString numero = edtPedido->text().trimmed();
    if (numero.isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Insira um Número no campo"));
        return;
    }
    qryRel_Tabelas.close();
    qryRel_Tabelas.setSql(sqlEtiqueta(tipoFaturamento == QLatin1String("CLIENTE")));
    qryRel_Tabelas.setParam(QStringLiteral("numero"), numero.toLongLong());
    qryRel_Tabelas.open();
    if (qryRel_Tabelas.isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Não há pedidos com este número."));
        return;
    }
    // The volumes are checked after the shipment was found, so an unknown number is reported
    // first. An empty edit fails the conversion and ends here; "0" converts, and the loop below
    // then shows nothing.
    const QString quantidade = edtVolumes->text().trimmed();
    bool ok = false;
    const int volumes = quantidade.toInt(&ok);
    if (!ok) {
        m_s.dialogs->alert(QStringLiteral("Erro"), QStringLiteral("Quantidade de volumes inválida"));
        return;
    }
    try {
        const platform::report::TemplateLocator locator(m_s.pastaPrograma);
        auto relatorio = platform::report::Report::fromFile(
            locator.choose(QStringLiteral("relatorios/personalizados/etiqueta_transportadora.fr3"),
                           QStringLiteral("relatorios/etiqueta_transportadora.fr3")));
        // The report gets this source by address, so it has to stay in scope until the last
        // preview has returned.
        const platform::report::DatasetDataSource linhas(qryRel_Tabelas);
        relatorio.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &linhas);
        relatorio.setText(QStringLiteral("memo13"),
                          m_s.conn->selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed());
        // The same report object serves all volumes. With "3" typed, `memo21` reads "1 / 3", "2 /
        // 3" and "3 / 3"; the total is the typed text, so "03" would print as "1 / 03".
        for (int i = 1; i <= volumes; ++i) {
            relatorio.setText(QStringLiteral("memo21"), QString::number(i) + QStringLiteral(" / ") + quantidade);
            if (m_s.previsualiza)
                m_s.previsualiza(relatorio);
        }
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::invoicing::telas::ui
