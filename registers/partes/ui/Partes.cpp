/*
 * Builds the bound editors of a party record and holds the small rules that go with them: which
 * keys a digits editor takes, how a question is asked, how an address is filled. The builders
 * stack up: blocoEndereco uses editores, which uses editor, and what they return is already tied
 * to its data source and field. Widgets are made in the order the user will tab through them, so
 * moving a creation line changes the focus chain. Nothing here keeps state between calls.
 */
#include "registers/partes/ui/Partes.h"

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "shell/Cep.h"
#include "shell/Globals.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::partes::ui {

// The answer is compared with Yes, so whatever else the dialog returns counts as a refusal.
bool confirma(platform::ui::DialogService& dialogs, const QString& pergunta, bool grava)
{
    using namespace platform::ui;
    return dialogs.ask(QStringLiteral("Confirmação"), pergunta, MessageIcon::Question,
                       DialogButtons(DialogButton::Yes) | DialogButton::No, grava ? DialogButton::Yes : DialogButton::No)
        == DialogButton::Yes;
}

bool teclaRecusada(const QKeyEvent& e, const QString& outros, bool copia)
{
    // Copy is tested before the text is read, because Ctrl+C can arrive with a control character
    // as its text and would then be refused below as a Ctrl combination.
    if (e.key() == Qt::Key_Backspace || (copia && e.matches(QKeySequence::Copy)))
        return false;
    const QString t = e.text();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    // A control character is refused when Ctrl is down, as with Ctrl+V, while Tab or Enter pressed
    // alone passes and keeps its usual effect.
    if (!c.isPrint())
        return (e.modifiers() & Qt::ControlModifier) != 0;
    // With "-" in `outros`, the keys 5 and - pass and the letter A is refused.
    return !(c.isDigit() || outros.contains(c));
}

QString telaIndisponivel()
{
    return QStringLiteral("Esta tela não está disponível nesta versão do sistema.");
}

void mostraModalPadrao(QDialog& janela)
{
    (void)shell::ui::mostraModal(janela);
}

void gravaEditores(platform::ui::BaseWindow& janela)
{
    // Needed before fields are checked or posted: a save started from the keyboard leaves the
    // focus where it was, so the editor being typed in may not have written its text.
    for (platform::ui::DataControl* c : janela.controlsOf<platform::ui::DataControl>())
        c->dataLink().updateRecord();
}

platform::ui::DbEdit* editor(QWidget* parent, platform::ui::DataSource* source, const char* nome, const char* campo,
                             platform::ui::CharCase caixa)
{
    auto* e = new platform::ui::DbEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(source);
    e->setDataField(QString::fromLatin1(campo));
    e->setCharCase(caixa);
    return e;
}

platform::ui::DbComboBox* lista(QWidget* parent, platform::ui::DataSource* source, const char* nome, const char* campo,
                                const QStringList& itens)
{
    auto* c = new platform::ui::DbComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    // The items go in before the binding, so the list is complete when the field's value is first
    // shown.
    c->addItems(itens);
    c->setDataSource(source);
    c->setDataField(QString::fromLatin1(campo));
    return c;
}

platform::ui::DbLookupComboBox* lookupLista(QWidget* parent, const char* nome, platform::ui::DataSource* lista,
                                            const char* chave, const char* mostra, platform::ui::DataSource* source,
                                            const char* campo)
{
    auto* l = new platform::ui::DbLookupComboBox(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setListSource(lista);
    l->setKeyField(QString::fromLatin1(chave));
    l->setListField(QString::fromLatin1(mostra));
    // Without a source the control is a free chooser and `campo` is not read, so its null default
    // is fine; a caller that passes a source has to pass the field as well.
    if (source) {
        l->setDataSource(source);
        l->setDataField(QString::fromLatin1(campo));
    }
    return l;
}

QList<platform::ui::DbEdit*> editores(QWidget* parent, platform::ui::DataSource* source,
                                      std::initializer_list<CampoParte> campos)
{
    QList<platform::ui::DbEdit*> feitos;
    for (const CampoParte& c : campos) {
        platform::ui::DbEdit* e = editor(parent, source, c.nome, c.campo, c.caixa);
        // Zero sets no limit here, which leaves the editor with whatever length it already has.
        if (c.tamanho > 0)
            e->setMaxLength(c.tamanho);
        if (c.obrigatorio)
            platform::ui::setTag(e, 1);
        feitos.append(e);
    }
    return feitos;
}

BlocoEndereco blocoEndereco(QWidget* parent, platform::ui::DataSource* source, const NomesEndereco& n,
                            const std::function<QPushButton*()>& botaoCep)
{
    const bool o = n.obrigatorio;
    BlocoEndereco b;
    b.cep = editores(parent, source, {{n.cep, "cep", n.tamanhoCep, platform::ui::CharCase::Upper, o}}).first();
    b.botaoCep = botaoCep();
    // The indexes below follow the order of these rows, so a row added in the middle shifts the
    // ones after it. The complement row gives no case or flag and takes the defaults of
    // CampoParte: upper case, not required.
    const auto e = editores(parent, source,
                            {{n.endereco, "endereco", 40, platform::ui::CharCase::Upper, o},
                             {n.numero, "numero", 6, platform::ui::CharCase::Upper, o},
                             {n.complemento, "complemento", 10},
                             {n.bairro, "bairro", 30, platform::ui::CharCase::Upper, o},
                             {n.cidade, "cidade", 30, platform::ui::CharCase::Upper, o}});
    b.endereco = e[0];
    b.numero = e[1];
    b.complemento = e[2];
    b.bairro = e[3];
    b.cidade = e[4];
    b.uf = lista(parent, source, n.uf, "uf", ufs());
    // The state is a drop-down made by lista, which has no required flag, so its tag is set here.
    if (o)
        platform::ui::setTag(b.uf, 1);
    return b;
}

QPushButton* botaoReticencias(QWidget* parent, const char* nome, const QString& dica)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setFixedWidth(30);
    return b;
}

QWidget* comBotao(QWidget* parent, QWidget* campo, QPushButton* botao)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    // Both widgets must already exist under some parent; they move to the line's widget, which
    // owns them from here on. The stretch of 1 below gives the field the width the button leaves.
    campo->setParent(w);
    botao->setParent(w);
    h->addWidget(campo, 1);
    h->addWidget(botao);
    return w;
}

void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* controle, int colunas)
{
    // The caption takes the control's parent, so the control should have its own parent before
    // this call.
    auto* l = new QLabel(rotulo, controle->parentWidget());
    l->setBuddy(controle);
    l->setStyleSheet(QStringLiteral("color: #52606d;"));
    // A form row uses two grid rows, caption above control: `linha` 2 puts the caption in grid row
    // 4 and the control in row 5.
    grade->addWidget(l, linha * 2, coluna, 1, colunas);
    grade->addWidget(controle, linha * 2 + 1, coluna, 1, colunas);
}

bool enderecoDoCep(platform::db::Connection& conn, const QString& cep, platform::db::Dataset& destino)
{
    // Uses the same ValorCep option as enderecoConsultado, so both ways of filling an address
    // treat the code alike.
    return shell::preencheEndereco(conn, cep, destino, {}, shell::ValorCep::ComoGuardado);
}

bool enderecoConsultado(const platform::db::Query& qryCep, platform::db::Dataset& destino)
{
    return shell::copiaCepConsultado(qryCep, destino, {}, shell::ValorCep::ComoGuardado);
}

} // namespace kiv::registers::partes::ui
