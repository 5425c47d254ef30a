// The frame the shell's look-up windows share: a "Pesquisa" box above a grid and a bar of buttons
// at the foot.
#pragma once

#include <QString>
#include <initializer_list>

class QDialog;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::shell::ui {

struct MolduraConsulta {
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr; // the search fields, inside `box`
};

// Names the window, gives it its title, size and look, and puts the empty search box on top.
[[nodiscard]] MolduraConsulta montaMolduraConsulta(QDialog& janela, const QString& nome, const QString& titulo,
                                                     int largura, int altura);

struct GradeConsulta {
    platform::ui::DataSource* ds = nullptr;
    platform::ui::DbGrid* grade = nullptr;
};

// The grid over `dados`, taking the room left below the box.
[[nodiscard]] GradeConsulta criaGradeConsulta(QDialog& janela, QVBoxLayout* layout, platform::db::Dataset* dados,
                                                const QString& nomeDs, const QString& nomeGrade);

// Puts `dados` on its first row whose `campo` begins with `texto`, case and accents aside ("sao paulo" finds
// "São Paulo"); false, leaving the row, when none does.
bool localizaPeloComeco(platform::db::Dataset& dados, const QString& campo, const QString& texto);

// The buttons at the foot, to the right; Enter never presses them.
void adicionaRodapeConsulta(QVBoxLayout* layout, std::initializer_list<QPushButton*> botoes);

} // namespace kiv::shell::ui
