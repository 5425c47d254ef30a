/*
 * Asks for four codes in combo boxes and hands them back only when the user confirms. Each asking
 * reloads the lists from the database, selects the company's own codes, shows the dialog and then
 * reads the selection. The entries carry the description as their text and the code as their data,
 * and that code is what gets matched and returned.
 */
#include "purchasing/ui/TfrmNf_Entrada_Grava.h"

#include "purchasing/Registro.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::ui {

TfrmNf_Entrada_Grava::TfrmNf_Entrada_Grava(platform::db::Connection& conn, QWidget* parent)
    : BaseWindow(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmNf_Entrada_Grava"));
    setWindowTitle(QStringLiteral("Gravar NF Entrada"));
    auto* layout = new QVBoxLayout(this);
    lblPergunta = new QLabel(QStringLiteral("Deseja gerar os títulos do contas a pagar?"), this);
    lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
    layout->addWidget(lblPergunta);
    auto* form = new QFormLayout;
    // Takes the pointer by reference so that it fills the member itself. The labels hold accents
    // and so are read as UTF-8, while the object names are plain Latin-1.
    const auto combo = [&](QComboBox*& c, const char* nome, const char* rotulo) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        form->addRow(QString::fromUtf8(rotulo), c);
    };
    combo(cmbLocalizacao, "cmbLocalizacao", "Localização");
    combo(cmbOperacao_Cobranca, "cmbOperacao_Cobranca", "Operação de Cobrança");
    combo(cmbTipo_Titulo, "cmbTipo_Titulo", "Tipo de Título");
    combo(cmbPlano_Contas, "cmbPlano_Contas", "Plano de Contas/C.custo");
    layout->addLayout(form);
    auto* botoes = new QHBoxLayout;
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    connect(btnGerar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
    resize(420, 200);
}

void TfrmNf_Entrada_Grava::carrega(QComboBox* combo, const QString& tabela, const QString& atual)
{
    combo->clear();
    // The blank entry stands at index 0 and means "no choice".
    combo->addItem(QString(), QString());
    // the table names are this dialog's own four
    for (const Registro& r : purchasing::carrega(m_conn, QStringLiteral("select * from %1 order by descricao").arg(tabela), {}))
        combo->addItem(r.texto(QStringLiteral("descricao")).trimmed(), r.texto(QStringLiteral("codigo")).trimmed());
    // findData gives -1 for a code that is not in the list, and max turns that into the blank
    // entry. With codes 1 and 2 loaded, "2" selects index 2 and "9" selects index 0.
    combo->setCurrentIndex(std::max(0, combo->findData(atual.trimmed())));
}

void TfrmNf_Entrada_Grava::FormShow(const EmpresaEntrada& e)
{
    // A code of zero or less becomes empty text, which selects the blank entry.
    const auto codigo = [](int c) { return c > 0 ? QString::number(c) : QString(); };
    carrega(cmbLocalizacao, QStringLiteral("localizatitulo"), codigo(e.cpLocalizacao));
    carrega(cmbOperacao_Cobranca, QStringLiteral("operacaocobranca"), codigo(e.cpOperacaoCobranca));
    carrega(cmbTipo_Titulo, QStringLiteral("tipostitulo"), codigo(e.cpTipoTitulo));
    carrega(cmbPlano_Contas, QStringLiteral("planocontadespesa"), e.planoContaDespesa);
}

ValoresPagar TfrmNf_Entrada_Grava::escolhidos() const
{
    // The blank entry's empty text converts to 0, so 0 means nothing was chosen for the first
    // three. The account stays text, and is empty when blank.
    return {cmbLocalizacao->currentData().toString().toInt(), cmbOperacao_Cobranca->currentData().toString().toInt(),
            cmbTipo_Titulo->currentData().toString().toInt(), cmbPlano_Contas->currentData().toString()};
}

std::optional<ValoresPagar> TfrmNf_Entrada_Grava::pergunta(const EmpresaEntrada& empresa)
{
    // Must run before the dialog is shown; it also drops whatever was selected the last time.
    FormShow(empresa);
    if (showModal() != platform::ui::ModalResult::Ok)
        return std::nullopt;
    return escolhidos();
}

} // namespace kiv::purchasing::ui
