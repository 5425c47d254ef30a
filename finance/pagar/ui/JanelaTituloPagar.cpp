/*
 * Builds the controls that the payables entry windows have in common and keeps their look-up lists
 * filled from the database. The constructor makes empty look-ups and fields, montaJanela places a
 * form above the two buttons, and recarregaListas fills the look-ups, so a window needs all three
 * before it can be used. The database connection, company settings and alerts come through m_tela,
 * which is held by reference and must outlive this window.
 */
#include "finance/pagar/ui/JanelaTituloPagar.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;
using platform::db::Params;

namespace {
// The lists using this compare with "<>", so the value "NAO" leaves out inactive rows. The
// coalesce keeps a row whose ativo is null, because null <> 'NAO' would not be true in SQL and the
// row would drop out.
const Params kAtivos {{QStringLiteral("ativo"), QStringLiteral("NAO")}};
}

JanelaTituloPagar::JanelaTituloPagar(TfrmContas_Pagar& tela, const char* objeto, const QString& titulo, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QLatin1String(objeto));
    setWindowTitle(titulo);
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    dblkcbbFornecedor = comboConsulta(this, "dblkcbbFornecedor");
    dblkcbbTipo = comboConsulta(this, "dblkcbbTipo");
    edtTitulo = edit(this, "edtTitulo");
    edtValor = edit(this, "edtValor");
    // The pattern limits the characters, not the shape: "1,,2" and an empty text both pass, and a
    // minus sign cannot be typed. Whether the text is a number is decided by leValor.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edtValor));
    dblkcbbLocalizacao = comboConsulta(this, "dblkcbbLocalizacao");
    dblkcbbOperacao = comboConsulta(this, "dblkcbbOperacao");
    dblkcbbPlano = comboConsulta(this, "dblkcbbPlano");
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setMaximumHeight(60);
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
    setEnterAsTab(true);
    onExit(edtValor, [this] { saiValor(); });
}

void JanelaTituloPagar::montaJanela(QFormLayout* f)
{
    // The layout takes this window as its parent and becomes the window's own layout. Qt allows
    // one per widget, so this runs once per window.
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(btnSalvar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
}

void JanelaTituloPagar::recarregaListas(bool semContasMestras)
{
    auto& conn = m_tela.contexto().dmgeral.UniConnection1;
    recarrega(dblkcbbFornecedor, conn,
              QStringLiteral("select codigo, razao_social from fornecedores where ativo= :ativo order by razao_social"),
              {{QStringLiteral("ativo"), QStringLiteral("SIM")}});
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    if (semContasMestras)
        // Accounts whose code from its third character reads "000" are headings, not expenses.
        recarrega(dblkcbbPlano, conn,
                  QStringLiteral("select codigo, descricao from planocontadespesa where substring(codigo, 3, 5) <> :cod order by descricao"),
                  {{QStringLiteral("cod"), QStringLiteral("000")}});
    else
        recarrega(dblkcbbPlano, conn, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
}

void JanelaTituloPagar::alerta(const QString& texto)
{
    m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"), texto);
}

QString JanelaTituloPagar::mascara() const
{
    const QString m = empresa(m_tela.contexto().dmgeral.UniConnection1, QStringLiteral("mascara_valor_entrada"));
    return m.isEmpty() ? QStringLiteral("###,##0.00") : m;
}

void JanelaTituloPagar::saiValor()
{
    // Text that leValor cannot read stays as typed, so the user can correct it instead of losing
    // it.
    if (const auto v = leValor(edtValor->text()))
        edtValor->setText(formataValor(*v, mascara()));
}

QWidget* JanelaTituloPagar::comCadastro(QComboBox* combo, const char* nomeBotao, const QString& classe)
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* b = botao(w, nomeBotao, QStringLiteral("..."));
    b->setFixedWidth(28);
    l->addWidget(combo, 1);
    l->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, combo, classe] {
        guarded(this, [this, combo, classe] {
            const QVariant codigo = escolheEm(m_tela, classe);
            // This reload happens even when no code came back, since rows may have been changed in
            // the register without one being picked.
            if (m_recarregaAposCadastro)
                recarregaListas(m_semContasMestras);
            if (codigo.isValid() && !codigo.toString().trimmed().isEmpty()) {
                // A code missing from the look-up may be a row just added, so the lists are read
                // again before the choice is made. The search uses trimmed text, so padding around
                // the code does not cause a needless reload.
                if (combo->findData(codigo.toString().trimmed()) < 0)
                    recarregaListas(m_semContasMestras);
                escolhe(combo, codigo);
            }
        });
    });
    return w;
}

} // namespace kiv::finance::pagar::ui
