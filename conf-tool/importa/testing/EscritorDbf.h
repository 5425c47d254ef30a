// Writes small dBase III tables (with a ".dbt" memo file when a field is a memo) as the old system left
// them, for the import's tests: blank-padded texts, right-aligned numbers, dates as yyyymmdd, the DOS page.
#pragma once

#include "conf-tool/importa/TabelaDbf.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace kiv::conf_tool::importa::testing {

// Builds small dBase III tables in memory from rows given as texts and stores them as files for a
// test to import. Rows are queued by linha, directly or through com, which first puts named values
// into column order. monta then lays out the header, the records and the memo blocks, and grava
// writes those bytes to a folder. Building does not use up the queued rows, so one writer can
// produce its files more than once.
struct Coluna {
    QString nome;
    char tipo = 'C';
    int tamanho = 10;
    int decimais = 0;
};

class EscritorDbf {
public:
    EscritorDbf(QString nome, std::vector<Coluna> colunas, PaginaCodigo pagina = PaginaCodigo::Dos850)
        : nome_(std::move(nome)), colunas_(std::move(colunas)), pagina_(pagina) {}

    // One row; values as text in the order of the columns (numbers "12.50", dates "20240131", logical "T").
    EscritorDbf& linha(QStringList valores, bool apagada = false) {
        linhas_.push_back({std::move(valores), apagada});
        return *this;
    }

    // One row given by field names; the fields not named stay blank.
    EscritorDbf& com(std::initializer_list<std::pair<const char*, QString>> valores) {
        // The result always has one value per column. A name that matches no column is ignored,
        // and when a name is given twice the later value wins.
        QStringList l;
        for (const Coluna& c : colunas_) {
            QString v;
            for (const auto& [nome, valor] : valores)
                if (c.nome.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                    v = valor;
            l << v;
        }
        return linha(l);
    }

    [[nodiscard]] bool temMemo() const {
        for (const Coluna& c : colunas_)
            if (c.tipo == 'M')
                return true;
        return false;
    }

    // The two files' bytes.
    void monta(QByteArray& dbf, QByteArray& dbt) const {
        // 32 fixed bytes, 32 per field and one for the terminator: three columns give 129, where
        // the first record begins.
        const int tamCab = 32 + 32 * int(colunas_.size()) + 1;
        // The count starts at 1 for the deletion flag before each record. A memo column takes 10
        // bytes for its block number, whatever tamanho says.
        int tamLinha = 1;
        for (const Coluna& c : colunas_)
            tamLinha += c.tipo == 'M' ? 10 : c.tamanho;
        dbf.clear();
        dbf.append(char(temMemo() ? 0x83 : 0x03));
        // The date of last update, with the year counted from 1900: 124, 1, 31 is 31 January 2024.
        dbf.append(char(124)).append(char(1)).append(char(31));
        poe32(dbf, quint32(linhas_.size()));
        poe16(dbf, quint16(tamCab));
        poe16(dbf, quint16(tamLinha));
        dbf.append(QByteArray(17, '\0'));
        dbf.append(char(pagina_ == PaginaCodigo::Dos437 ? 0x01 : pagina_ == PaginaCodigo::Dos850 ? 0x02 : 0x03));
        dbf.append(QByteArray(2, '\0'));
        for (const Coluna& c : colunas_) {
            // The name's slot is 11 bytes; cutting at 10 leaves room for a closing zero.
            QByteArray nome = c.nome.toLatin1().left(10);
            nome.append(QByteArray(11 - nome.size(), '\0'));
            dbf.append(nome).append(c.tipo).append(QByteArray(4, '\0'));
            dbf.append(char(c.tipo == 'M' ? 10 : c.tamanho)).append(char(c.decimais));
            dbf.append(QByteArray(14, '\0'));
        }
        dbf.append(char(0x0D));
        dbt.clear();
        if (temMemo()) {
            // Block 0 is the memo file's own header, so the first memo lands in block 1 and 0
            // never points to a text.
            dbt = QByteArray(512, '\0');
        }
        for (const auto& [valores, apagada] : linhas_) {
            dbf.append(apagada ? '*' : ' ');
            for (std::size_t i = 0; i < colunas_.size(); ++i) {
                const Coluna& c = colunas_[i];
                // A row shorter than the column list leaves its last columns blank; extra values
                // are not written.
                const QString v = i < std::size_t(valores.size()) ? valores[qsizetype(i)] : QString();
                if (c.tipo == 'M') {
                    if (v.isEmpty()) {
                        dbf.append(QByteArray(10, ' '));
                        continue;
                    }
                    const int bloco = int(dbt.size() / 512);
                    QByteArray texto = codifica(v, pagina_);
                    texto.append("\x1A\x1A");
                    // Fills up to the next 512-byte border: a memo of 2 bytes plus its 2 end marks
                    // gets 508 zeros. The outer remainder keeps a text that ends exactly on the
                    // border from gaining an empty block.
                    texto.append(QByteArray((512 - texto.size() % 512) % 512, '\0'));
                    dbt.append(texto);
                    dbf.append(QByteArray::number(bloco).rightJustified(10, ' '));
                    continue;
                }
                QByteArray b = codifica(v, pagina_);
                // Both branches also cut to the column's width, counted in encoded bytes, so that
                // each record keeps the length announced in the header.
                if (c.tipo == 'N' || c.tipo == 'F')
                    b = b.rightJustified(c.tamanho, ' ', true);
                else
                    b = b.leftJustified(c.tamanho, ' ', true);
                dbf.append(b);
            }
        }
        dbf.append(char(0x1A));
        if (temMemo()) {
            // The next free block is known only once the memos are appended; it goes low byte
            // first into the header.
            const quint32 proximo = quint32(dbt.size() / 512);
            for (int k = 0; k < 4; ++k)
                dbt[k] = char((proximo >> (8 * k)) & 0xFF);
        }
    }

    // Writes "<nome>.dbf" (and ".dbt") into `pasta`.
    void grava(const QString& pasta) const {
        QByteArray dbf, dbt;
        monta(dbf, dbt);
        QFile f(QDir(pasta).filePath(nome_ + QStringLiteral(".DBF")));
        if (f.open(QIODevice::WriteOnly))
            f.write(dbf);
        if (temMemo()) {
            QFile m(QDir(pasta).filePath(nome_ + QStringLiteral(".DBT")));
            if (m.open(QIODevice::WriteOnly))
                m.write(dbt);
        }
    }

private:
    static void poe32(QByteArray& b, quint32 v) {
        for (int k = 0; k < 4; ++k)
            b.append(char((v >> (8 * k)) & 0xFF));
    }
    static void poe16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }

    QString nome_;
    std::vector<Coluna> colunas_;
    PaginaCodigo pagina_;
    std::vector<std::pair<QStringList, bool>> linhas_;
};

} // namespace kiv::conf_tool::importa::testing
