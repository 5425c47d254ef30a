// Offscreen pictures of windows for the documentation: the window on a neutral backdrop, as it
// shows on a desktop, written to a PNG file.
#pragma once

#include <QDir>
#include <QImage>
#include <QPixmap>

class QWidget;

namespace kiv::shell::ui::testing {

enum class Sombra { Com, Sem };

// Offscreen unless the caller already chose a platform; before the QApplication.
void usaOffscreen();
// The folder the pictures go to: the first argument, else the current folder.
QDir pastaDestino(int argc, char** argv);

// The window under a plain title bar with its caption and a close cross, framed, on the backdrop.
QImage comBarraDeTitulo(QWidget& janela, Sombra sombra = Sombra::Com);
// As comBarraDeTitulo, into `caminho`; stops the program with "cannot write <nome>" when it cannot.
void gravaComBarra(QWidget& janela, const QString& caminho, const char* nome, Sombra sombra = Sombra::Com);

// A grabbed window on the backdrop; `moldura` adds a hairline frame and a soft shadow.
QImage noFundo(const QPixmap& janela, bool moldura);

// The window as it stands, shown and settled, into `arquivo`; says so on stderr when it cannot.
void salvaJanela(QWidget& janela, const QString& arquivo);

} // namespace kiv::shell::ui::testing
