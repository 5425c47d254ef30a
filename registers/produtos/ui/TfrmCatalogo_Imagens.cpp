/*
 * Shows the photos of one product, one at a time, in a resizable window. The product comes either
 * from abre, called before the window is shown, or from the shared codigo_localizar, which
 * FormShow uses up. Both lead to the same query, whose current row decides the picture: the four
 * navigation buttons move that row and then call mostraImagem to load the file it names. The
 * loaded image is kept in m_imagem at full size, so resizing can scale it again without reading
 * the file.
 */
#include "registers/produtos/ui/TfrmCatalogo_Imagens.h"

#include "platform/ui/UiError.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Globals.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;

TfrmCatalogo_Imagens::TfrmCatalogo_Imagens(platform::db::Connection& conn, std::function<QString()> pastaFotos,
                                           QWidget* parent)
    : BaseWindow(parent), m_pastaFotos(std::move(pastaFotos))
{
    setObjectName(QStringLiteral("frmCatalogo_Imagens"));
    setWindowTitle(QStringLiteral("Visualiza Imagens"));
    setKeyPreview(true);
    qryImagens.setConnection(conn);
    qryImagens.setReadOnly(true);
    qryImagens.setSql(QStringLiteral("select id_produto, id_produto_imagem, imagem from produtos_imagem"
                                     " where id_produto = :produto order by id_produto_imagem"));
    auto* v = new QVBoxLayout(this);
    imgFoto = new QLabel(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setMinimumSize(200, 150);
    v->addWidget(imgFoto, 1);
    auto* nav = new QHBoxLayout;
    auto botao = [&](QToolButton*& b, const char* nome, const QString& texto, void (TfrmCatalogo_Imagens::*h)()) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        nav->addWidget(b);
        // mostraImagem throws when a file is missing or unreadable, and an exception must not
        // leave a Qt slot, so the click runs inside guarded.
        connect(b, &QToolButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    nav->addStretch(1);
    botao(btnPrimeiro, "btnPrimeiro", QStringLiteral("|<"), &TfrmCatalogo_Imagens::btnPrimeiroClick);
    botao(btnAnterior, "btnAnterior", QStringLiteral("<"), &TfrmCatalogo_Imagens::btnAnteriorClick);
    botao(btnProximo, "btnProximo", QStringLiteral(">"), &TfrmCatalogo_Imagens::btnProximoClick);
    botao(btnUltimo, "btnUltimo", QStringLiteral(">|"), &TfrmCatalogo_Imagens::btnUltimoClick);
    nav->addStretch(1);
    v->addLayout(nav);
    resize(800, 600);
}

bool TfrmCatalogo_Imagens::abre(int idProduto)
{
    qryImagens.close();
    qryImagens.setParam(QStringLiteral("produto"), idProduto);
    qryImagens.open();
    return !qryImagens.isEmpty();
}

void TfrmCatalogo_Imagens::FormShow()
{
    // An opener that names the product in the shared pre-selection instead of calling abre.
    if (QString& localizar = shell::globals().codigo_localizar; !localizar.isEmpty()) {
        bool ok = false;
        const int id = localizar.toInt(&ok);
        // localizar refers to the global itself, so this empties the shared value and a later show
        // does not pick up the same product again. Text that is not a number, such as 12A, is
        // dropped too, and no query runs for it.
        localizar.clear();
        if (ok)
            (void)abre(id);
    }
    if (qryImagens.isActive())
        qryImagens.first();
    mostraImagem();
}

void TfrmCatalogo_Imagens::mostraImagem()
{
    // The old picture goes first, so an early return or a throw further down leaves an empty label
    // and not the previous row's photo.
    m_imagem = QImage();
    imgFoto->clear();
    if (!qryImagens.isActive() || qryImagens.isEmpty())
        return;
    const QString nome = qryImagens.fieldByName(QStringLiteral("imagem")).asString().trimmed();
    if (nome.isEmpty())
        return;
    // The two parts are joined with no separator, so the folder must end in one: fotos/ and a.jpg
    // give fotos/a.jpg.
    const QString caminho = (m_pastaFotos ? m_pastaFotos() : QString()) + nome;
    QImageReader leitor(caminho);
    m_imagem = leitor.read();
    if (m_imagem.isNull()) {
        if (!QFileInfo::exists(caminho))
            throw UiError(QStringLiteral("Arquivo não encontrado: ") + caminho);
        throw UiError(QStringLiteral("Imagem inválida, escolha outra"));
    }
    imgFoto->setPixmap(QPixmap::fromImage(m_imagem).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmCatalogo_Imagens::resizeEvent(QResizeEvent* event)
{
    BaseWindow::resizeEvent(event);
    // Scaling starts from m_imagem and not from the pixmap on the label, so shrinking and
    // enlarging the window again loses no detail.
    if (!m_imagem.isNull())
        imgFoto->setPixmap(QPixmap::fromImage(m_imagem).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TfrmCatalogo_Imagens::onKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TfrmCatalogo_Imagens::btnPrimeiroClick()
{
    qryImagens.first();
    mostraImagem();
}

void TfrmCatalogo_Imagens::btnAnteriorClick()
{
    qryImagens.prior();
    mostraImagem();
}

void TfrmCatalogo_Imagens::btnProximoClick()
{
    qryImagens.next();
    mostraImagem();
}

void TfrmCatalogo_Imagens::btnUltimoClick()
{
    qryImagens.last();
    mostraImagem();
}

} // namespace kiv::registers::produtos::ui
