-- Every two characters in a row of each word of the look-up's vocabulary, beside the word, so the words holding a
-- typed word the trigram index cannot serve ("JU", "GR") are found without reading the whole vocabulary (thousands
-- of words where descriptions and applications meet). `schema/data/0006_pesquisa_palavras.sql` keeps it.
create table produtos_vocabulario_pares (
  par text not null,
  palavra text not null,
  primary key (par, palavra)
);
