/*
 * Builds the parts of a look-up dialog and finds rows in its data. montaMolduraConsulta comes
 * first, since the layout it returns is what criaGradeConsulta and adicionaRodapeConsulta append
 * to; the grid must be added before the foot to stand above it. The widgets are children of the
 * dialog or end up in its layout, so Qt frees them with it and the returned structs only point at
 * them.
 */
#include "shell/ui/JanelaConsulta.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "shell/Estados.h"
#include "shell/ui/EstiloJanelas.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

MolduraConsulta montaMolduraConsulta(QDialog& janela, const QString& nome, const QString& titulo, int largura,
                                       int altura)
{
    janela.setObjectName(nome);
    janela.setWindowTitle(titulo);
    // Replaces the whole set of flags, so the title bar has just the system menu and close button.
    // Qt hides a visible window when its flags change, so this belongs before the window is shown.
    janela.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    janela.resize(largura, altura);
    janela.setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 13));
    janela.setStyleSheet(estiloConsulta());

    MolduraConsulta m;
    m.layout = new QVBoxLayout(&janela);
    m.layout->setContentsMargins(10, 6, 10, 10);
    m.box = new QGroupBox(QStringLiteral("Pesquisa"), &janela);
    m.grid = new QGridLayout(m.box);
    return m;
}

GradeConsulta criaGradeConsulta(QDialog& janela, QVBoxLayout* layout, platform::db::Dataset* dados,
                                  const QString& nomeDs, const QString& nomeGrade)
{
    GradeConsulta g;
    g.ds = new platform::ui::DataSource(&janela);
    g.ds->setObjectName(nomeDs);
    g.ds->setDataset(dados);
    g.grade = new platform::ui::DbGrid(&janela);
    g.grade->setObjectName(nomeGrade);
    g.grade->setDataSource(g.ds);
    // Stretch 1 gives the grid the spare height when the dialog grows.
    layout->addWidget(g.grade, 1);
    return g;
}

void adicionaRodapeConsulta(QVBoxLayout* layout, std::initializer_list<QPushButton*> botoes)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (QPushButton* b : botoes) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);
}

bool localizaPeloComeco(platform::db::Dataset& dados, const QString& campo, const QString& texto)
{
    const platform::db::Field* f = dados.isActive() ? dados.findField(campo) : nullptr;
    const QString procurado = nomeComparavel(texto.trimmed());
    // Every string starts with an empty one, so blank text would match the first row; it is
    // refused instead.
    if (!f || procurado.isEmpty())
        return false;
    for (int linha = 0; linha < dados.recordCount(); ++linha) {
        if (nomeComparavel(dados.valueAt(linha, f->index()).toString()).startsWith(procurado)) {
            // valueAt counts rows from 0 and setRecNo from 1: a match at `linha` 0 moves to record
            // 1.
            dados.setRecNo(linha + 1);
            return true;
        }
    }
    return false;
}

} // namespace kiv::shell::ui
